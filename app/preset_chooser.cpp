/*
 * Keeps the user's presets beside the list shown, which is rebuilt from them after a load or a
 * successful write. Save and Delete edit a copy and hand it to Keep, which takes it over only once
 * the store has written it. Pointers from At point into the list, so a rebuild ends their use.
 */
#include "app/preset_chooser.h"

#include "settings/built_in_presets.h"

#include <algorithm>

// m_user is declared before m_list, so it is already built, and empty, when the list is made from
// it.
PresetChooser::PresetChooser(PresetStore store)
    : m_store(std::move(store)), m_list(PresetList(m_user))
{
}

PresetStore::Loaded PresetChooser::Load()
{
    PresetStore::Loaded loaded = m_store.Load();
    m_user = loaded.presets;
    m_list = PresetList(m_user);
    return loaded;
}

const Preset* PresetChooser::At(int index) const
{
    // A negative index is caught before the cast, which would turn -1 into the largest size.
    if (index < 0 || static_cast<std::size_t>(index) >= m_list.size()) {
        return nullptr;
    }
    return &m_list[static_cast<std::size_t>(index)];
}

int PresetChooser::IndexOf(std::string_view name) const
{
    const Preset* found = FindPreset(m_list, name);
    return found == nullptr ? -1 : static_cast<int>(found - m_list.data());
}

std::string PresetChooser::Save(Preset preset)
{
    preset.builtIn = false;
    std::vector<Preset> presets = m_user;
    const auto same = std::find_if(presets.begin(), presets.end(),
                                   [&](const Preset& user) { return user.name == preset.name; });
    if (same != presets.end()) {
        *same = std::move(preset);
    } else {
        presets.push_back(std::move(preset));
    }
    return Keep(std::move(presets));
}

std::string PresetChooser::Delete(std::string_view name)
{
    std::vector<Preset> presets = m_user;
    const auto same = std::find_if(presets.begin(), presets.end(),
                                   [name](const Preset& user) { return user.name == name; });
    if (same == presets.end()) {
        // With nothing to remove, the file is not written.
        return {};
    }
    presets.erase(same);
    return Keep(std::move(presets));
}

std::string PresetChooser::Keep(std::vector<Preset> presets)
{
    std::string error = m_store.Save(presets);
    if (error.empty()) {
        m_user = std::move(presets);
        m_list = PresetList(m_user);
    }
    return error;
}
