#pragma once
// An engine on the manual clock with a catalogue of its own in a temporary asset folder, made current for
// the test; the loader's tables are the engine's, so each test starts with them empty.

#include <memory>

#include "app/assets/AddressableLoader.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/CatalogueFolder.h"
#include "support/EngineFixture.h"

namespace testsupport {

class LoaderTest : public EngineTest {
 protected:
  LoaderTest() : folder(engine::CatalogueFolder::Temporary()) {}

  // Writes the manifest of `folder` and makes its catalogue the current one.
  engine::AssetCatalogue& OpenCatalogue() {
    catalogue = folder.Open();
    engine::AssetCatalogue::SetCurrent(catalogue);
    return *catalogue;
  }

  engine::CatalogueFolder folder;
  std::shared_ptr<engine::AssetCatalogue> catalogue;
};

}  // namespace testsupport
