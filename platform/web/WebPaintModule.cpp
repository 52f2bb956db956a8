// The page's side of PaintModule: painting is linked into the page itself (there are no modules to load
// in a browser), so a script's screenshot is painted and written into the page's file system at once.

#include "platform/desktop/program/PaintModule.h"

#include "platform/desktop/paint/Screenshot.h"

namespace desktop {

std::string PaintModule::Path() { return "(linked into the page)"; }

std::string PaintModule::SaveScreenshot(AppHost& host, const std::string& path) { return Screenshot::Save(host, path); }

}  // namespace desktop
