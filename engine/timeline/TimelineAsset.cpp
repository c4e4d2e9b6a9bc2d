/*
 * Maps timeline assets to and from their authored JSON form. The field lists nest: an asset holds
 * tracks, and a track holds clips and keys, each described by its own list under the names used in
 * content. Track kinds are stored as names instead of numbers through the codec below.
 */
#include "engine/timeline/TimelineAsset.h"

#include <string>

#include "engine/reflect/FieldList.h"

namespace Engine {

template <>
struct Codec<TimelineTrackKind> {
    static constexpr FieldKind Kind = FieldKind::Other;
    // Indexed by the enum's value in both directions, so the order must match TimelineTrackKind:
    // "Animator" at index 2 is the enum's third value. A new kind needs its name here, a higher
    // loop bound in Read and a new failure text.
    static constexpr const char* Names[] = {"Activation", "Transform", "Animator", "CameraShot"};
    static void Read(TimelineTrackKind& out, const Json& j, ReadContext& ctx) {
        // A value that is not a string matches no name and so reaches Fail, with `out` left as it
        // was.
        const std::string text = j.is_string() ? j.get<std::string>() : std::string();
        for (int i = 0; i < 4; ++i)
            if (text == Names[i]) {
                out = static_cast<TimelineTrackKind>(i);
                return;
            }
        ctx.Fail("expected one of Activation, Transform, Animator, CameraShot");
    }
    // `v` must be one of the four declared kinds, as it indexes the array unchecked.
    static void Write(const TimelineTrackKind& v, Json& j) { j = Names[static_cast<int>(v)]; }
};

// One clip type serves several track kinds, so all fields are listed together and the track's kind
// decides which are read.
const FieldList<TimelineClip>& TimelineClip::Fields() {
    static const FieldList<TimelineClip> fields = FieldList<TimelineClip>("TimelineClip")
                                                      .Field("_start", &TimelineClip::Start)
                                                      .Field("_end", &TimelineClip::End)
                                                      .Field("_easeIn", &TimelineClip::EaseIn)
                                                      .Field("_state", &TimelineClip::State)
                                                      .Field("_trigger", &TimelineClip::Trigger)
                                                      .Field("_bool", &TimelineClip::Bool)
                                                      .Field("_boolValue", &TimelineClip::BoolValue);
    return fields;
}

const FieldList<TimelineKey>& TimelineKey::Fields() {
    static const FieldList<TimelineKey> fields = FieldList<TimelineKey>("TimelineKey")
                                                     .Field("_time", &TimelineKey::Time)
                                                     .Field("_position", &TimelineKey::Position)
                                                     .Field("_rotation", &TimelineKey::Rotation);
    return fields;
}

// Clips and keys are both listed for every kind: transform tracks read the keys, the others read
// the clips.
const FieldList<TimelineTrack>& TimelineTrack::Fields() {
    static const FieldList<TimelineTrack> fields = FieldList<TimelineTrack>("TimelineTrack")
                                                       .Field("_kind", &TimelineTrack::Kind)
                                                       .Field("_target", &TimelineTrack::Target)
                                                       .Field("_clips", &TimelineTrack::Clips)
                                                       .Field("_keys", &TimelineTrack::Keys)
                                                       .Field("_ease", &TimelineTrack::Ease);
    return fields;
}

const FieldList<TimelineAsset>& TimelineAsset::Fields() {
    static const FieldList<TimelineAsset> fields = FieldList<TimelineAsset>("TimelineAsset")
                                                       .Field("_duration", &TimelineAsset::_duration)
                                                       .Field("_tracks", &TimelineAsset::_tracks);
    return fields;
}

} // namespace Engine
