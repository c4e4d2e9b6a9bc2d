#include "game/presentation/ui/GameplayScreenPopups.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "engine/ui/Rect.h"
#include "game/presentation/ui/UiSpace.h"

namespace Tarnvale::Gameplay::Ui {

using Utils::CancellationTokenSourceExtension::CancelThenDispose;

GameplayScreenPopups::~GameplayScreenPopups() {
    // The anchoring loops refer to the registry: end them before it goes. A cancelled run may
    // stop at once and leave the list from its stop handler, so the list is walked as a copy.
    auto entries = std::move(_screenInfoList);
    _screenInfoList.clear();
    for (auto& entry : entries)
        EndRun(*entry);
}

std::shared_ptr<GameplayScreenPopups::Entry> GameplayScreenPopups::FindIdle(const std::type_info& type) const {
    for (const auto& entry : _screenInfoList)
        if (!entry->presenter->IsRunning() && *entry->type == type)
            return entry;
    return nullptr;
}

void GameplayScreenPopups::EndRun(Entry& entry) {
    // Taken out first: cancelling may stop the presenter at once, whose stop handler ends the
    // same run again from inside the cancel.
    auto cts = std::move(entry.cts);
    auto bag = std::move(entry.disposable);
    CancelThenDispose(cts);
    if (bag)
        bag->Dispose();
}

void GameplayScreenPopups::Remove(const std::shared_ptr<Entry>& entry) {
    auto it = std::find(_screenInfoList.begin(), _screenInfoList.end(), entry);
    if (it != _screenInfoList.end())
        _screenInfoList.erase(it);
}

void GameplayScreenPopups::Start(const std::shared_ptr<Entry>& entry, Engine::Transform* popupPoint,
                                 ScreenOpenType openType, float heightMultiplier) {
    if (!popupPoint)
        throw Engine::ArgumentNullException("popupPoint");
    EndRun(*entry);
    entry->cts = std::make_unique<Engine::CancellationTokenSource>();
    entry->disposable = std::make_shared<Engine::CompositeDisposable>();
    const Engine::CancellationToken token = entry->cts->Token();

    Engine::Task<> run = entry->presenter->RunAsync(openType, token);
    if (run.IsCompleted() && run.Status() == Engine::TaskStatus::Faulted) {
        EndRun(*entry);
        Remove(entry);
        run.GetResult();
    }
    run.Forget();
    if (ScreenBase* view = entry->presenter->Screen()) {
        // Full screens share this parent: a popup shown again while one is open must stay under it.
        view->GetTransform()->SetAsFirstSibling();
        WorkPopupScreenAsync(view, popupPoint->GetHandleAs<Engine::Transform>(), heightMultiplier, token).Forget();
    }

    std::weak_ptr<Entry> weak = entry;
    entry->disposable->Add(entry->presenter->OnStopAsObservable().Subscribe([this, weak](const Engine::Unit&) {
        if (auto stopped = weak.lock()) {
            EndRun(*stopped);
            Remove(stopped);
        }
    }));
}

void GameplayScreenPopups::Clear() {
    // The stop subscriptions go first, so nothing leaves the list while it is walked.
    auto entries = std::move(_screenInfoList);
    _screenInfoList.clear();
    for (auto& entry : entries) {
        EndRun(*entry);
        entry->presenter->Stop();
    }
}

Engine::Task<> GameplayScreenPopups::WorkPopupScreenAsync(ScreenBase* view, Engine::Handle<Engine::Transform> popupPoint,
                                                          float heightMultiplier, Engine::CancellationToken ct) {
    Engine::RectTransform* rect = view->GetRectTransform();
    auto* parent = rect ? dynamic_cast<Engine::RectTransform*>(rect->Parent()) : nullptr;
    const Engine::Canvas* canvas = parent ? parent->GetGameObject()->GetComponentInParent<Engine::Canvas>(true) : nullptr;
    if (!rect || !canvas)
        throw Engine::InvalidOperationException("A world popup needs a rect transform under a UI canvas: " +
                                                view->GetGameObject()->Path());
    const float raise = heightMultiplier * PopupPositionUp;
    try {
        while (!ct.IsCancellationRequested()) {
            const Engine::ICanvasCamera* camera = _mainCamera ? _mainCamera() : nullptr;
            if (camera && !popupPoint.IsDestroyed()) {
                glm::vec2 point = UiSpace::WorldToUiSpace(*camera, *canvas, popupPoint->Position());
                point.y += raise;
                if (_safeTop >= 0.0f) {
                    // The lower bounds first, so a popup taller than the area keeps its top below the bar.
                    const Engine::Rect area = parent->GetRect();
                    const Engine::Rect own = rect->GetRect();
                    point.x = std::max(point.x, area.x + _safeMargin - own.x);
                    point.x = std::min(point.x, area.x + area.width - _safeMargin - (own.x + own.width));
                    point.y = std::max(point.y, area.y + _safeMargin - own.y);
                    point.y = std::min(point.y, area.y + area.height - _safeTop - (own.y + own.height));
                }
                rect->SetLocalPosition({point.x, point.y, 0.0f});
            }
            co_await Engine::Yield(Engine::PlayerLoopTiming::LastPreLateUpdate, ct);
        }
    } catch (const Engine::OperationCanceledException&) {
    }
}

} // namespace Tarnvale::Gameplay::Ui
