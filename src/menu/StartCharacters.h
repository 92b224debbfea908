#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "src/menu/StartCharactersClass.h"

namespace tiko {

using StartCharacterList = std::vector<StartCharactersClass>;

// The built-in characters the start menu shows: 30 ordinary presets (ids 1-30) and 6 Christmas
// presets (ids 101-106). The table is fixed data, built in full whenever the component is created
// (it lives on the start menu's main camera) and whenever the shelf has drawn every preset.
//
// The lists are shared and readers take records out of them, so no preset is drawn twice before
// the next build. Choosing the Christmas list makes `characters` the very same list object as
// `christmasCharacters`: drawing from one draws from the other.
class StartCharacters : public engine::Behaviour {
  public:
    static inline std::shared_ptr<StartCharacterList> characters =
        std::make_shared<StartCharacterList>();
    static inline std::shared_ptr<StartCharacterList> christmasCharacters =
        std::make_shared<StartCharacterList>();

    // The record being built.
    StartCharactersClass character;

    // Replaces both shared lists with new, full ones.
    void BuildLists();
    // The same, without a component (the shelf refills through it, tests read the table).
    static void Build();

    void Awake() override;

  private:
    static void BuildLists(StartCharactersClass& working);
};

}  // namespace tiko
