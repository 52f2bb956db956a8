#pragma once
// The background record's service: composed with the others at launch and kept alive by the registry.
// It has no state or operations of its own; the gun view keeps the chosen background itself.

namespace quelmar {

class BgDatacontroller {};

}  // namespace quelmar
