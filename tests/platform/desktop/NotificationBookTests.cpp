/*
 * Reads notification books from JSON and checks how much damage a book survives. One bad booking
 * is left out and its reason is recorded in dropped, while the good booking beside it is kept; a
 * file of the wrong overall shape throws instead. The remaining tests cover the next id and a
 * round trip through JSON.
 */
#include "platform/desktop/program/NotificationBook.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace {

using desktop::NotificationBook;
using nlohmann::json;

// Its id is 2 so that it does not clash with the id 1 of the bookings built below, except where a
// case asks for the clash.
const json GOOD = {{"id", 2},        {"channel", "daily_channel"}, {"title", "kept"},
                   {"text", "text"}, {"fireTimeTicks", 5},         {"delivered", false}};

struct BadBookingCase {
  const char* name;
  json booking;
  const char* reason;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const BadBookingCase& c, std::ostream* out) { *out << c.name; }

json Without(const char* key) {
  json booking = {{"id", 1},     {"channel", "c"},     {"title", "t"},
                  {"text", "x"}, {"fireTimeTicks", 5}, {"delivered", false}};
  booking.erase(key);
  return booking;
}
// Starts from the complete booking, so the replaced field is the sole reason for a refusal.
json With(const char* key, json value) {
  json booking = Without(key);
  booking[key] = std::move(value);
  return booking;
}

class NotificationBookBadBookingTest : public testing::TestWithParam<BadBookingCase> {};

TEST_P(NotificationBookBadBookingTest, IsLeftOutAloneWithItsReason) {
  const json file = {{"nextId", 3}, {"channels", json::array()}, {"bookings", {GOOD, GetParam().booking}}};
  const NotificationBook book = file.get<NotificationBook>();
  ASSERT_EQ(book.bookings.size(), 1u);
  // The title tells which booking survived: in the duplicate case both have id 2, and the first
  // one must win.
  EXPECT_EQ(book.bookings.at(2).notification.Title, "kept");
  ASSERT_EQ(book.dropped.size(), 1u);
  EXPECT_NE(book.dropped[0].find(GetParam().reason), std::string::npos) << book.dropped[0];
  EXPECT_EQ(book.nextId, 3);
}

// json::parse("0") stores an unsigned number, as reading a file does, whereas a literal 0 in C++
// would be stored as a signed one. The parser has to refuse both forms.
INSTANTIATE_TEST_SUITE_P(
    Bookings, NotificationBookBadBookingTest,
    testing::Values(BadBookingCase{"NoTitle", Without("title"), "no \"title\""},
                    BadBookingCase{"IdZeroAsTheFileHoldsIt", With("id", json::parse("0")), "\"id\" is out of range"},
                    BadBookingCase{"IdFraction", With("id", 1.5), "\"id\" is not a whole number"},
                    BadBookingCase{"IdAsText", With("id", "1"), "\"id\" is not a whole number"},
                    BadBookingCase{"TheSameIdTwice", With("id", 2), "its id is given twice"},
                    BadBookingCase{"NegativeFireTime", With("fireTimeTicks", -1), "\"fireTimeTicks\" is out of range"},
                    BadBookingCase{"DeliveredAsNumber", With("delivered", 1), "\"delivered\" is not true or false"},
                    BadBookingCase{"NotAnObject", json("booking"), "not an object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotificationBookTest, TheNextIdStaysAboveEveryBookingAndAFileWithoutItsListsIsRefusedWhole) {
  const json file = {{"nextId", 1}, {"channels", json::array()}, {"bookings", {GOOD}}};
  // The file says 1, but booking 2 exists, so the next id is raised to 2 + 1 = 3.
  EXPECT_EQ(file.get<NotificationBook>().nextId, 3);
  EXPECT_THROW((json{{"nextId", 1}, {"channels", json::array()}}.get<NotificationBook>()), std::invalid_argument);
  EXPECT_THROW(json::array().get<NotificationBook>(), std::invalid_argument);
}

TEST(NotificationBookTest, WhatIsWrittenReadsBackTheSame) {
  const json file = {
      {"nextId", 7}, {"channels", {{{"id", "c"}, {"name", "n"}, {"description", "d"}}}}, {"bookings", {GOOD}}};
  const NotificationBook book = file.get<NotificationBook>();
  // Writes the book to JSON and reads it again; the checks then look at the second copy.
  const NotificationBook again = json(book).get<NotificationBook>();
  EXPECT_TRUE(again.dropped.empty());
  EXPECT_EQ(again.nextId, 7);
  EXPECT_EQ(again.channels.at("c").Description, "d");
  EXPECT_EQ(again.bookings.at(2).channelId, "daily_channel");
  EXPECT_EQ(again.bookings.at(2).notification.FireTimeTicks, 5);
}

}  // namespace
