// The device door: which implementation answers, what the recorder hears, and what never reaches the
// browser.

#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/device/DeviceError.h"
#include "engine/device/RecordingBrowser.h"
#include "engine/device/RecordingClipboard.h"
#include "engine/device/RecordingShareSheet.h"
#include "engine/loop/Engine.h"

namespace {

using engine::Device;
using engine::DeviceError;
using engine::DeviceRecord;

class DeviceTest : public ::testing::Test {
 protected:
  // The device door is the current engine's: each test's own.
  engine::Engine world;

  // Share, OpenUrl and SetClipboardText each add one record, in call order, with an empty error on
  // success. The tests index into records on that basis.
  void SetUp() override {
    Device::SetRecorder([this](const DeviceRecord& record) { records.push_back(record); });
  }

  std::vector<DeviceRecord> records;
};

TEST_F(DeviceTest, WithoutAPlatformSheetSharingFailsAndTheRecorderHearsWhy) {
  const engine::ShareRequest request{"Quelmar", "text", "Share"};
  EXPECT_THROW(Device::Share(request), DeviceError);
  // The record is made although the call throws, so a failure is heard by the recorder as well as
  // by the caller.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].operation, "Share");
  EXPECT_EQ(records[0].args.at("text"), "text");
  EXPECT_EQ(records[0].args.at("chooserTitle"), "Share");
  EXPECT_EQ(records[0].error, Device::NO_SHARE_SHEET_REASON);
}

TEST_F(DeviceTest, AnInstalledSheetTakesTheRequestAndResettingPutsTheDefaultBack) {
  // The test keeps its own share of the sheet, so it can still read the requests after the door
  // has let go of it.
  auto sheet = std::make_shared<engine::RecordingShareSheet>();
  Device::SetShareSheet(sheet);
  Device::Share({"Quelmar", "text", "Share"});
  ASSERT_EQ(sheet->Requests().size(), 1u);
  EXPECT_EQ(sheet->Requests()[0].subject, "Quelmar");
  EXPECT_TRUE(records.at(0).error.empty());

  // Null stands for the default, which has no sheet to show and fails again. The old sheet's count
  // staying at 1 shows that it was not asked.
  Device::SetShareSheet(nullptr);
  EXPECT_THROW(Device::Share({"Quelmar", "text", "Share"}), DeviceError);
  EXPECT_EQ(sheet->Requests().size(), 1u);
}

TEST_F(DeviceTest, AnAddressThatIsNoWebPageNeverReachesTheBrowser) {
  auto browser = std::make_shared<engine::RecordingBrowser>();
  Device::SetBrowser(browser);
  // Caught by hand because the parameter name is checked too; FAIL() ends the test if nothing is
  // thrown.
  try {
    Device::OpenUrl("file:///etc/passwd");
    FAIL() << "the address was accepted";
  } catch (const engine::ArgumentError& error) {
    EXPECT_EQ(error.ParameterName(), "url");
  }
  EXPECT_TRUE(browser->OpenedUrls().empty());
  // The refused address is recorded with an error even though the browser was not called.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].operation, "OpenUrl");
  EXPECT_FALSE(records[0].error.empty());

  Device::OpenUrl("https://example.com/privacy");
  EXPECT_EQ(browser->OpenedUrls(), (std::vector<std::string>{"https://example.com/privacy"}));
  EXPECT_TRUE(records.at(1).error.empty());
}

TEST_F(DeviceTest, ABrowserThatFailsPassesItsFailureOnAndIsRecorded) {
  auto browser = std::make_shared<engine::RecordingBrowser>();
  // The reason set here has to come back word for word as the error in the record.
  browser->SetFailureReason("no browser installed");
  Device::SetBrowser(browser);
  EXPECT_THROW(Device::OpenUrl("https://example.com"), DeviceError);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].error, "no browser installed");
}

TEST_F(DeviceTest, TheDefaultClipboardKeepsTheLastTextWritten) {
  Device::SetClipboardText("first");
  Device::SetClipboardText("second");
  EXPECT_EQ(Device::GetClipboardText(), "second");
  // Two records for two writes and one read: reading the clipboard is not recorded.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].operation, "SetClipboardText");
  EXPECT_EQ(records[1].args.at("text"), "second");
}

TEST_F(DeviceTest, AClipboardThatCannotBeWrittenKeepsItsOldText) {
  auto clipboard = std::make_shared<engine::RecordingClipboard>();
  Device::SetClipboard(clipboard);
  Device::SetClipboardText("kept");
  clipboard->SetFailureReason("locked");
  EXPECT_THROW(Device::SetClipboardText("lost"), DeviceError);
  EXPECT_EQ(Device::GetClipboardText(), "kept");
  // The failed write is missing from the list, so Writes() holds only text that was taken.
  EXPECT_EQ(clipboard->Writes(), (std::vector<std::string>{"kept"}));
}

TEST_F(DeviceTest, ARecorderMayStopRecordingFromInsideItsOwnCall) {
  int heard = 0;
  // Replaces the recorder while it is running. The door must keep the callable alive until it
  // returns; otherwise the lambda would be destroyed in the middle of its own call. The write of
  // "b" then finds no recorder, so the count stays 1.
  Device::SetRecorder([&](const DeviceRecord&) {
    ++heard;
    Device::SetRecorder(nullptr);
  });
  Device::SetClipboardText("a");
  Device::SetClipboardText("b");
  EXPECT_EQ(heard, 1);
}

}  // namespace
