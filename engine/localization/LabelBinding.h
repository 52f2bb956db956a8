#pragma once
// Connects a localization binding to a UI label: the primary text becomes the label's text and the
// secondary text (a font material address) its font material.

#include <string>

#include "engine/localization/Localize.h"
#include "engine/ui/Label.h"

namespace engine {

// The binding holds the label weakly: once the label is destroyed, re-translations leave it alone.
void BindLabel(Localize& binding, Label& label);

// Adds a binding with these terms to the label's object, binds it to the label and returns it.
Localize& AddLocalize(Label& label, std::string term, std::string secondaryTerm = {});

}  // namespace engine
