#pragma once

namespace tiko {

// The editor scene's decal tools: the two stamp objects, the face parts, and the components of
// the trays (stamp and face-part buttons, the scrolling of the three trays). Part of
// EditCharacterScene's build.
class DecalTools {
  public:
    // "Stamp1" and "Stamp2" (idle, in the air layer, before the editor controller looks for
    // them), the list of placed face parts and the face-part templates.
    static void BuildStamps();
    // After the trays exist.
    static void EquipTrays();
};

}  // namespace tiko
