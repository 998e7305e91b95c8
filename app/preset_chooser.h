#pragma once

#include "settings/preset.h"
#include "settings/preset_store.h"

#include <string>
#include <string_view>
#include <vector>

// The presets that the Setup page offers: the user's, kept in their file,
// then the built-in ones. Changes reach the file whole before they reach the
// list, so that a list shown is always a list saved.
class PresetChooser
{
public:
    explicit PresetChooser(PresetStore store = PresetStore());

    // Reads the user's presets. A broken file leaves only the built-ins; the
    // answer says why and where the file was kept.
    PresetStore::Loaded Load();

    // The list as shown: the user's presets, then the built-ins that none of
    // them hides.
    const std::vector<Preset>& List() const { return m_list; }
    // The preset at `index` of the list, or nullptr.
    const Preset* At(int index) const;
    // The index of the first preset named exactly `name`, or -1.
    int IndexOf(std::string_view name) const;
    bool Contains(std::string_view name) const { return IndexOf(name) >= 0; }

    // Saves `preset` as the user's: in place of the user's preset of that
    // name, else after the user's others (a built-in of that name is then
    // hidden). Empty on success; else what failed, and nothing has changed.
    std::string Save(Preset preset);
    // Removes the user's preset `name`. Empty on success (also when the user
    // has none of that name); else what failed, and nothing has changed.
    std::string Delete(std::string_view name);

    const std::string& Path() const { return m_store.Path(); }

private:
    // Writes `presets` as the user's; on success they become the list's.
    std::string Keep(std::vector<Preset> presets);

    PresetStore m_store;
    std::vector<Preset> m_user;
    std::vector<Preset> m_list;
};
