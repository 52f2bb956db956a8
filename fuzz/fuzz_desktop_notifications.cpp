// Fuzzes "desktop-notifications.json" as the desktop's scheduler reads it: a file of the wrong shape is
// refused whole; otherwise every bad channel or booking is left out with a reason, and what was kept is
// written and read back the same, with nothing more to leave out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "platform/desktop/program/NotificationBook.h"

namespace {

constexpr const char* TARGET = "fuzz_desktop_notifications";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using desktop::NotificationBook;
  using fuzzsupport::Check;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string reason;
  auto book = engine::SaveFileLibrary::ParseRecordAs<NotificationBook>(bytes, reason);
  if (!book) {
    Check(!reason.empty(), TARGET, "a refused file without a reason");
    return 0;
  }
  for (const auto& [id, booking] : book->bookings) {
    Check(id > 0 && id < book->nextId, TARGET, "a booking's id is not below the next id");
  }
  std::string text;
  try {
    text = engine::SaveFileLibrary::RecordText(nlohmann::json(*book));
  } catch (const nlohmann::json::exception&) {
    return 0;  // text that is not UTF-8 is not saved
  }
  auto again = engine::SaveFileLibrary::ParseRecordAs<NotificationBook>(text, reason);
  Check(again.has_value(), TARGET, "the written file does not read back: " + reason);
  Check(again->dropped.empty(), TARGET,
        "the written file still has something to leave out: " +
            (again->dropped.empty() ? std::string() : again->dropped.front()));
  Check(again->nextId == book->nextId && again->bookings.size() == book->bookings.size() &&
            again->channels.size() == book->channels.size(),
        TARGET, "the written file reads back different");
  for (const auto& [id, booking] : book->bookings) {
    const auto found = again->bookings.find(id);
    Check(found != again->bookings.end() && found->second.notification.Title == booking.notification.Title &&
              found->second.notification.FireTimeTicks == booking.notification.FireTimeTicks &&
              found->second.delivered == booking.delivered && found->second.channelId == booking.channelId,
          TARGET, "booking " + std::to_string(id) + " reads back different");
  }
  return 0;
}
