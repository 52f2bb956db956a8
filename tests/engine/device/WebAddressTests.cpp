/*
 * Runs the address validator over a table of URLs with their expected verdicts: an address passes
 * with an http or https scheme in either letter case and a non-empty host, optionally followed by
 * a port, path, query and fragment.
 */
#include "engine/device/WebAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AddressCase {
  std::string url;
  bool valid;
  // GoogleTest finds this overload through the argument's type and prints the URL of a failing
  // case in place of the struct's raw bytes.
  friend void PrintTo(const AddressCase& c, std::ostream* out) { *out << '"' << c.url << '"'; }
};

class WebAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressTest, AcceptsOnlyPlainHttpAndHttpsAddresses) {
  EXPECT_EQ(engine::WebAddress::IsValid(GetParam().url), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebAddressTest,
    ::testing::Values(
        AddressCase{"https://example.com/quelmar/privacy-policy", true}, AddressCase{"http://example.com", true},
        AddressCase{"HTTPS://Example.com:8443/a?b=c#d", true},
        AddressCase{"https://store.example.com/apps/details?id=com.quelmar.app", true}, AddressCase{"", false},
        AddressCase{"example.com", false}, AddressCase{"ftp://example.com/file", false},
        AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
        AddressCase{"https://", false}, AddressCase{"https:///path", false}, AddressCase{"https://:80/", false},
        // Credentials before the host hide where a link really goes.
        AddressCase{"https://example.com@evil.example/", false}, AddressCase{"https://example.com/a b", false},
        AddressCase{"https://example.com/\n--option", false}, AddressCase{"https://example.com/\"quoted\"", false},
        AddressCase{"https://example.com/<script>", false}, AddressCase{"https://exämple.com/", false}));

}  // namespace
