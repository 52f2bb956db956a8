#pragma once
// The async task library in one include.

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/UnobservedFailures.h"
#include "engine/tasks/Waits.h"
#include "engine/tasks/WhenAll.h"
