// Fuzzes the app's typed records as the save-file library reads them: the settings ("setting.dat"), the
// saved game and the reminder series ("notification.dat"). The first byte chooses the record; whatever
// the rest holds, it is refused with a reason or read, and a read record is written and read back the same.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/services/notifications/NotificationLocalData.h"
#include "app/services/settings/SaveGameData.h"
#include "app/services/settings/SettingData.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* TARGET = "fuzz_records";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      fuzzsupport::RoundTripRecord<quelmar::SettingData>(bytes, TARGET);
      break;
    case 1:
      fuzzsupport::RoundTripRecord<quelmar::SaveGameData>(bytes, TARGET);
      break;
    default:
      fuzzsupport::RoundTripRecord<quelmar::NotificationLocalData>(bytes, TARGET);
      break;
  }
  return 0;
}
