/*
 * Reads and writes a level's sound table and answers look-ups in it. The field lists tie each
 * stored name to a member, and the codec turns a source kind into its name or number and back.
 * AfterRead runs on a table that has just been read and gives a name to the rows that lack one.
 * After that the table is only searched: GetSound finds the row of an id, and GetClip of that row
 * draws one of its clips at random.
 */
#include "game/presentation/audio/SoundsData.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipData.h"
#include "engine/reflect/FieldList.h"
#include "game/core/ids/NamedIdCodec.h"

namespace Engine {

/// Source kinds read by name or number; a number outside the kinds is kept for the service to refuse.
template <>
struct Codec<Tarnvale::Gameplay::Audio::AudioSourceType> {
    using Type = Tarnvale::Gameplay::Audio::AudioSourceType;
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(Type& out, const Json& j, ReadContext& ctx) {
        // An integer is taken as it stands, with no range check here: 7 becomes a kind of value 7,
        // and Write stores it as 7 again.
        if (j.is_number_integer()) {
            int raw = 0;
            Codec<int>::Read(raw, j, ctx);
            out = static_cast<Type>(raw);
            return;
        }
        // A value that is neither an integer nor a string becomes an empty name, which matches no
        // kind and so ends in the same Fail as a misspelt one.
        const std::string name = j.is_string() ? j.get<std::string>() : std::string();
        if (name == "None")
            out = Type::None;
        else if (name == "Music")
            out = Type::Music;
        else if (name == "OneShot")
            out = Type::OneShot;
        else
            ctx.Fail("expected \"None\", \"Music\" or \"OneShot\"");
    }
    static void Write(const Type& v, Json& j) {
        switch (v) {
        case Type::None: j = "None"; break;
        case Type::Music: j = "Music"; break;
        case Type::OneShot: j = "OneShot"; break;
        default: j = static_cast<int>(v); break;
        }
    }
};

} // namespace Engine

namespace Tarnvale::Gameplay::Audio {

// The name has to be copied out of the id before the id is moved from. Members are initialized in
// the order of their declaration, not of this list, so _name must stay declared before _id.
SoundBinding::SoundBinding(SoundId id, AudioSourceType type, bool loop, float volume,
                           std::vector<std::shared_ptr<Engine::AudioClipData>> clips)
    : _name(id.Name()), _id(std::move(id)), _commonSourceType(type), _loop(loop), _volume(volume),
      _clips(std::move(clips)) {}

const Engine::FieldList<SoundBinding>& SoundBinding::Fields() {
    static const Engine::FieldList<SoundBinding> fields = Engine::FieldList<SoundBinding>("SoundBinding")
                                                              .Field("Name", &SoundBinding::_name)
                                                              .Field("Id", &SoundBinding::_id)
                                                              .Field("CommonSourceType", &SoundBinding::_commonSourceType)
                                                              .Field("Loop", &SoundBinding::_loop)
                                                              .Field("Volume", &SoundBinding::_volume)
                                                              .Field("_clips", &SoundBinding::_clips);
    return fields;
}

std::shared_ptr<Engine::AudioClip> SoundBinding::GetClip() const {
    // On an empty list size() - 1 would wrap round to the largest size_t, and the draw would index
    // far outside the list.
    if (_clips.empty())
        return nullptr;
    // Both ends are included, so three clips give 0, 1 or 2. Draws don't look at the one before,
    // and the same clip can come twice running.
    std::uniform_int_distribution<std::size_t> pick(0, _clips.size() - 1);
    const auto& data = _clips[pick(_random)];
    // A null entry takes part in the draw like the others, so a row that has clips can still
    // return null.
    return data ? data->Clip() : nullptr;
}

SoundsData::SoundsData(SoundId mainMusic, SoundId angryMusic, float transitDuration, std::vector<SoundBinding> sounds)
    : _mainMusicSoundId(std::move(mainMusic)), _angryMusicSoundId(std::move(angryMusic)),
      _transitDuration(transitDuration), _sounds(std::move(sounds)) {}

const Engine::FieldList<SoundsData>& SoundsData::Fields() {
    static const Engine::FieldList<SoundsData> fields = Engine::FieldList<SoundsData>(kAssetTypeName)
                                                            .Field("MainMusicSoundId", &SoundsData::_mainMusicSoundId)
                                                            .Field("AngryMusicSoundId", &SoundsData::_angryMusicSoundId)
                                                            .Field("TransitDuration", &SoundsData::_transitDuration)
                                                            .Field("Sounds", &SoundsData::_sounds);
    return fields;
}

void SoundsData::AfterRead(Engine::ReadContext&) {
    for (auto& sound : _sounds) {
        if (!sound.Name().empty())
            continue;
        std::string name = sound.Id().Name();
        const std::string prefix = SoundBinding::kIdNamePrefix;
        // Every occurrence goes, not just a leading one, and the search starts from the front
        // again because an erase can join two halves into a new match: with a prefix of "ab",
        // "aabbc" becomes "abc" and then "c". The prefix must not be empty, or find would return 0
        // for ever.
        for (auto at = name.find(prefix); at != std::string::npos; at = name.find(prefix))
            name.erase(at, prefix.size());
        sound.SetName(std::move(name));
    }
}

const SoundBinding* SoundsData::GetSound(const SoundId& id) const {
    // Without this check an empty id would match a row whose own id was left empty.
    if (id.IsEmpty())
        return nullptr;
    // Rows are tried in table order. The pointer returned leads into _sounds, so it holds only as
    // long as that vector is left unchanged.
    for (const auto& sound : _sounds)
        if (sound.Id() == id)
            return &sound;
    return nullptr;
}

} // namespace Tarnvale::Gameplay::Audio
