/*
 * Converts the notification book to JSON and back. Reading has two levels of failure: a wrong top
 * level throws std::invalid_argument out of from_json, while a fault in one entry is thrown as
 * BadEntry and caught in that entry's own loop, which notes it in `dropped` and goes on. The small
 * readers ahead of the converters do the checking and throwing. Everything is read into a separate
 * book that replaces the caller's at the very end, so an exception leaves the caller's book as it
 * was.
 */
#include "platform/desktop/program/NotificationBook.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/device/LocalClock.h"

namespace desktop {
namespace {

using nlohmann::json;

// Ids stay far below the int limit, so counting on from the next one never overflows.
constexpr std::int64_t MAX_ID = 1'000'000'000;

// Thrown for one entry, caught by the loop that reads it.
struct BadEntry {
  std::string why;
};

const json& Member(const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end()) throw BadEntry{std::string("no \"") + name + "\""};
  return *it;
}

std::string Text(const json& object, const char* name) {
  const json& value = Member(object, name);
  if (!value.is_string()) throw BadEntry{std::string("\"") + name + "\" is not a text"};
  return value.get<std::string>();
}

bool Flag(const json& object, const char* name) {
  const json& value = Member(object, name);
  if (!value.is_boolean()) throw BadEntry{std::string("\"") + name + "\" is not true or false"};
  return value.get<bool>();
}

std::int64_t Whole(const json& value, const char* name, std::int64_t low, std::int64_t high) {
  bool fits = false;
  if (value.is_number_unsigned()) {
    // JSON reads every non-negative whole number as unsigned: both bounds apply.
    const std::uint64_t number = value.get<std::uint64_t>();
    // The test on `low` comes first because a negative bound cast to unsigned would become huge
    // and refuse good numbers. A value of 2^63 is refused here against the int64 maximum, so the
    // signed read at the end cannot wrap.
    fits = number <= static_cast<std::uint64_t>(high) && (low <= 0 || number >= static_cast<std::uint64_t>(low));
  } else if (value.is_number_integer()) {
    fits = value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
  } else {
    // A number written with a fraction, even 3.0, is held by the library as floating point and
    // ends here.
    throw BadEntry{std::string("\"") + name + "\" is not a whole number"};
  }
  if (!fits) throw BadEntry{std::string("\"") + name + "\" is out of range"};
  return value.get<std::int64_t>();
}

// Throws std::invalid_argument rather than BadEntry: without the list there is no single entry to
// drop, and no loop in from_json catches it.
const json& Array(const json& record, const char* name) {
  auto it = record.find(name);
  if (it == record.end() || !it->is_array()) throw std::invalid_argument(std::string("no \"") + name + "\" list");
  return *it;
}

}  // namespace

void to_json(json& out, const NotificationBook& book) {
  json channels = json::array();
  for (const auto& [id, channel] : book.channels) {
    channels.push_back({{"id", channel.Id}, {"name", channel.Name}, {"description", channel.Description}});
  }
  json bookings = json::array();
  for (const auto& [id, booking] : book.bookings) {
    // "fireTime" is the same moment as "fireTimeTicks" put through LocalClock::Format; from_json
    // takes the ticks alone, so editing "fireTime" in the file changes nothing.
    bookings.push_back({{"id", id},
                        {"channel", booking.channelId},
                        {"title", booking.notification.Title},
                        {"text", booking.notification.Text},
                        {"fireTimeTicks", booking.notification.FireTimeTicks},
                        {"fireTime", engine::LocalClock::Format(booking.notification.FireTimeTicks)},
                        {"showInForeground", booking.notification.ShowInForeground},
                        {"delivered", booking.delivered}});
  }
  out = json{{"nextId", book.nextId}, {"channels", std::move(channels)}, {"bookings", std::move(bookings)}};
}

void from_json(const json& in, NotificationBook& book) {
  if (!in.is_object()) throw std::invalid_argument("the record is not an object");
  const json& channels = Array(in, "channels");
  const json& bookings = Array(in, "bookings");
  NotificationBook read;
  std::size_t index = 0;
  for (const json& item : channels) {
    // Counted before the checks, so dropped entries keep their place: a bad third channel is
    // "channel 3" whatever became of the first two.
    ++index;
    try {
      if (!item.is_object()) throw BadEntry{"not an object"};
      engine::NotificationChannel channel;
      channel.Id = Text(item, "id");
      channel.Name = Text(item, "name");
      channel.Description = Text(item, "description");
      if (channel.Id.empty()) throw BadEntry{"an empty \"id\""};
      // emplace never overwrites: of two entries with one id the first stays and the later one is
      // dropped.
      if (!read.channels.emplace(channel.Id, channel).second) throw BadEntry{"its id is given twice"};
    } catch (const BadEntry& bad) {
      read.dropped.push_back("channel " + std::to_string(index) + " (" + bad.why + ")");
    }
  }
  index = 0;
  for (const json& item : bookings) {
    ++index;
    std::string name = "booking " + std::to_string(index);
    try {
      if (!item.is_object()) throw BadEntry{"not an object"};
      const int id = static_cast<int>(Whole(Member(item, "id"), "id", 1, MAX_ID));
      // Until the id is read the entry goes by its position, afterwards by its id: a second
      // booking with id 7 and no title is reported as "booking 7".
      name = "booking " + std::to_string(id);
      NotificationBook::Booking booking;
      booking.notification.Title = Text(item, "title");
      booking.notification.Text = Text(item, "text");
      booking.notification.FireTimeTicks =
          Whole(Member(item, "fireTimeTicks"), "fireTimeTicks", 0, std::numeric_limits<std::int64_t>::max());
      booking.channelId = Text(item, "channel");
      booking.delivered = Flag(item, "delivered");
      // Older files did not keep it; the app's reminders are never shown over the window.
      booking.notification.ShowInForeground = item.contains("showInForeground") && Flag(item, "showInForeground");
      if (!read.bookings.emplace(id, std::move(booking)).second) throw BadEntry{"its id is given twice"};
    } catch (const BadEntry& bad) {
      read.dropped.push_back(name + " (" + bad.why + ")");
    }
  }
  // The map is sorted, so its last key is the highest id. With bookings 3 and 8 `above` is 9: a
  // stored next id of 5 is raised to 9, one of 20 stays. `read.nextId` is set before the try so
  // that it holds even when the stored value is bad.
  const int above = read.bookings.empty() ? 1 : read.bookings.rbegin()->first + 1;
  read.nextId = above;
  try {
    read.nextId = std::max(above, static_cast<int>(Whole(Member(in, "nextId"), "nextId", 1, MAX_ID)));
  } catch (const BadEntry& bad) {
    read.dropped.push_back("the next id (" + bad.why + "; " + std::to_string(above) + " is used)");
  }
  book = std::move(read);
}

}  // namespace desktop
