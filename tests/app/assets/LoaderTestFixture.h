#pragma once
// An engine on the manual clock with a catalogue of its own in a temporary asset folder, made current for
// the test, and the loader's tables empty before and after.

#include <memory>

#include "app/assets/AddressableLoader.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/CatalogueFolder.h"
#include "support/EngineFixture.h"

namespace testsupport {

class LoaderTest : public EngineTest {
 protected:
  LoaderTest() : folder(engine::CatalogueFolder::Temporary()) { quelmar::AddressableLoader::ResetForTests(); }

  // Writes the manifest of `folder` and makes its catalogue the current one.
  engine::AssetCatalogue& OpenCatalogue() {
    catalogue = folder.Open();
    engine::AssetCatalogue::SetCurrent(catalogue);
    return *catalogue;
  }

  void TearDown() override {
    EngineTest::TearDown();
    quelmar::AddressableLoader::ResetForTests();
    engine::AssetCatalogue::SetCurrent(nullptr);
  }

  engine::CatalogueFolder folder;
  std::shared_ptr<engine::AssetCatalogue> catalogue;
};

}  // namespace testsupport
