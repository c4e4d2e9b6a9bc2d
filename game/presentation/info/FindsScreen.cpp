/*
 * Presents a found item either as a picture with text or as a video, on a shared base that handles
 * the titles, the closing and the toast. Init must come before Run, since Run reads the stored
 * arguments and without them sets up no content. Each Run goes through BeginRun, which replaces
 * the subscription bag, and the derived screens then add their own subscriptions to that bag.
 * Clear ends them all at once.
 */
#include "game/presentation/info/FindsScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/VideoPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Info {

const Engine::FieldList<FindsScreenBase>& FindsScreenBase::BaseFields() {
    using S = FindsScreenBase;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("FindsScreenBase")
                                                   .Base(Ui::ScreenBase::Fields())
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_titleField", &S::_titleField)
                                                   .Field("_gotItField", &S::_gotItField);
    return fields;
}

// Copies the authored fields only; the arguments and subscriptions of a run stay with the screen
// they were made for.
FindsScreenBase::FindsScreenBase(const FindsScreenBase& other)
    : Ui::ScreenBase(other), _backgroundButton(other._backgroundButton), _titleField(other._titleField),
      _gotItField(other._gotItField) {}

void FindsScreenBase::Init(FindsScreenArgs args) {
    _args = std::move(args);
    _titleField.SetLocalizedText();
    _gotItField.SetLocalizedText();
}

void FindsScreenBase::Clear() {
    // The bag is moved out first, so the member is already null while it is disposed and a second
    // Clear does nothing.
    if (auto bag = std::move(_disposables))
        bag->Dispose();
}

Engine::Observable<Engine::Unit> FindsScreenBase::CloseStream(bool withBackground) {
    Engine::Observable<Engine::Unit> close = Ui::ScreenBase::OnCloseButtonClickAsObservable();
    return withBackground ? close.Merge(Ui::ClickStreams::Of(_backgroundButton)) : close;
}

void FindsScreenBase::BeginRun() {
    // Ends the subscriptions of an earlier run; otherwise a screen run twice would send two toasts
    // for one close.
    Clear();
    // Made even when there are no arguments or no toast to send, because FindsScreenVideo adds to
    // it after this call.
    _disposables = std::make_unique<Engine::CompositeDisposable>();
    if (!_args || !_args->LevelInteract)
        return;
    // The call is virtual, so the toast follows the close stream of the actual screen: in
    // FindsScreen a background click sends it too.
    _disposables->Add(OnCloseButtonClickAsObservable().Subscribe([this](Engine::Unit) {
        // Read at the click, not at the subscription, so the toast uses the arguments in force at
        // that moment. If the service, the end transform or the item's id is absent, the screen
        // closes without a toast.
        const FindsScreenArgs& args = *_args;
        if (!args.Toasts || !args.ToastEndTransform || !args.ConsumableData.Id())
            return;
        args.Toasts->ShowConsumableFlyToast(args.ConsumableData.Id()->GetGuid(), args.ToastEndTransform, args.ToastPosition,
                                            args.ToastEndTransform->Position());
    }));
}

const Engine::FieldList<FindsScreen>& FindsScreen::Fields() {
    using S = FindsScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("FindsScreen")
                                                   .Base(FindsScreenBase::BaseFields())
                                                   .Field("_text", &S::_text)
                                                   .Field("_image", &S::_image);
    return fields;
}

Engine::Observable<Engine::Unit> FindsScreen::OnCloseButtonClickAsObservable() {
    // The choice is made when the stream is requested, so Init has to come first. Without
    // arguments only the close button closes the screen.
    return CloseStream(_args && _args->LevelInteract);
}

void FindsScreen::Run() {
    BeginRun();
    if (!_args)
        return;
    if (_image)
        _image->SetSpriteName(_args->ConsumableData.Sprite());
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(_args->ConsumableData.LocalizedDescription, _text,
                                                                        _args->ConsumableData.Description().second);
}

const Engine::FieldList<FindsScreenVideo>& FindsScreenVideo::Fields() {
    using S = FindsScreenVideo;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("FindsScreenVideo")
                                                   .Base(FindsScreenBase::BaseFields())
                                                   .Field("_videoPlayer", &S::_videoPlayer)
                                                   .Field("_playStateImage", &S::_playStateImage)
                                                   .Field("_resumePlay", &S::_resumePlay)
                                                   .Field("_pauseIcon", &S::_pauseIcon)
                                                   .Field("_replayIcon", &S::_replayIcon)
                                                   .Field("_tapVideoButton", &S::_tapVideoButton);
    return fields;
}

void FindsScreenVideo::SetParts(const Parts& parts) {
    _videoPlayer = parts.VideoPlayer;
    _playStateImage = parts.PlayStateImage;
    _tapVideoButton = parts.TapVideoButton;
    _resumePlay = parts.ResumePlay;
    _pauseIcon = parts.PauseIcon;
    _replayIcon = parts.ReplayIcon;
}

Engine::Observable<Engine::Unit> FindsScreenVideo::OnCloseButtonClickAsObservable() {
    // The opposite case to FindsScreen: here the background closes the screen only when the item
    // does not come from a level interaction. For one that does, only the close button is left,
    // and it alone sends the toast.
    return CloseStream(_args && !_args->LevelInteract);
}

void FindsScreenVideo::Run() {
    BeginRun();
    if (!_args)
        return;
    // No play command: the player starts the clip by itself (play on enable).
    if (_videoPlayer)
        _videoPlayer->SetClipByName(_args->ConsumableData.VideoClip());
    // The image shows what a tap would do, and as the clip is expected to be playing already, it
    // starts with the pause icon.
    if (_playStateImage)
        _playStateImage->SetSpriteName(_pauseIcon);
    Engine::VideoPlayer* player = _videoPlayer;
    Engine::Image* state = _playStateImage;
    // Each tap asks the player for its real state instead of keeping a flag. From the start, a tap
    // pauses and shows the resume icon, the next one plays and shows the pause icon again. Without
    // a player a tap does nothing.
    _disposables->Add(Ui::ClickStreams::Of(_tapVideoButton).Subscribe([this, player, state](Engine::Unit) {
        if (!player)
            return;
        if (player->IsPlaying()) {
            player->Pause();
            if (state)
                state->SetSpriteName(_resumePlay);
        } else {
            player->Play();
            if (state)
                state->SetSpriteName(_pauseIcon);
        }
    }));
    // The player is dereferenced to subscribe, so the check stands outside here, unlike in the tap
    // handler. At the end of the clip only the icon changes; playback is not restarted from here.
    if (player)
        _disposables->Add(player->OnLoopPointReachedAsObservable().Subscribe([this, state](Engine::Unit) {
            if (state)
                state->SetSpriteName(_replayIcon);
        }));
}

} // namespace Tarnvale::Gameplay::Info
