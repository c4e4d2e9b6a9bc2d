#include "game/quests/ui/QuestsScreen.h"

#include <algorithm>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/core/pools/level/ItemFlyersPool.h"
#include "game/persistence/catalogue/QuestPersistentComponents.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/tweens/ItemsFlyer.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/quests/BaseQuest.h"
#include "game/quests/QuestId.h"
#include "game/quests/QuestsFlow.h"
#include "game/quests/QuestsService.h"
#include "game/quests/ui/QuestRewardItems.h"
#include "game/quests/ui/QuestsScreenPanel.h"
#include "game/quests/ui/QuestsScreenProgressPanel.h"
#include "game/quests/ui/QuestsScreenRewardPanel.h"
#include "game/quests/ui/QuestsScreenTimePanel.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Ui {

using QuestRewardItems::SetShown;

namespace {

using Quests::QuestsType;
using ::Tarnvale::Consumables::TransactionSource;

const std::vector<Config::QuestProgressConfig>& Milestones(const Quests::QuestsService& service, QuestsType type) {
    return type == QuestsType::Daily ? service.Config().DailyProgress : service.Config().WeeklyProgress;
}

TransactionSource QuestSource(QuestsType type) {
    return type == QuestsType::Daily ? TransactionSource("dailyRewards", "DailyRewards")
                                     : TransactionSource("weeklyRewards", "WeeklyRewards");
}

TransactionSource ChestSource(QuestsType type) {
    return type == QuestsType::Daily ? TransactionSource("dailyRewardsFinal", "DailyRewards")
                                     : TransactionSource("weeklyRewardsFinal", "WeeklyRewards");
}

Engine::Task<> FlyStarAsync(Pools::ItemFlyersPool& pool, Engine::Transform* parent, glm::vec3 from, std::string icon,
                            glm::vec3 to, Engine::CancellationToken ct) {
    Engine::GameObject* object = pool.Pop(true);
    auto* flyer = object ? object->GetComponent<Tweening::ItemsFlyer>() : nullptr;
    if (!flyer) {
        pool.Push(object);
        co_return;
    }
    object->GetTransform()->SetParent(parent, false);
    object->GetTransform()->SetPosition(from);
    object->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    flyer->Init();
    try {
        co_await flyer->RunAsync(std::move(icon), 1, to, ct);
    } catch (const Engine::OperationCanceledException&) {
    }
    flyer->Clear();
    pool.Push(object);
}

} // namespace

QuestsScreen::QuestsScreen(const QuestsScreen& other)
    : ScreenBase(other), TitleText(other.TitleText), RefreshLabelText(other.RefreshLabelText), DailyText(other.DailyText),
      WeeklyText(other.WeeklyText), _backgroundButton(other._backgroundButton),
      _questsScreenProgressPanel(other._questsScreenProgressPanel), _questsScreenRewardPanel(other._questsScreenRewardPanel),
      _questsScreenTimePanel(other._questsScreenTimePanel), _questsPanelsPool(other._questsPanelsPool),
      _consumableItemsPool(other._consumableItemsPool), _consumableRewardItemsPool(other._consumableRewardItemsPool),
      _questsPanelsStorage(other._questsPanelsStorage), _dailyButton(other._dailyButton), _weeklyButton(other._weeklyButton),
      _dailyTitleObject(other._dailyTitleObject), _weeklyTitleObject(other._weeklyTitleObject),
      _dailyNotificationIcon(other._dailyNotificationIcon), _weeklyNotificationIcon(other._weeklyNotificationIcon) {}

QuestsScreen::~QuestsScreen() {
    if (_itemsFlyerCts)
        _itemsFlyerCts->Cancel();
    for (auto* bag : {&_disposable, &_clickDisposable, &_clickRewardClaimDisposable})
        if (auto held = std::move(*bag))
            held->Dispose();
}

const Engine::FieldList<QuestsScreen>& QuestsScreen::Fields() {
    using S = QuestsScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("QuestsScreen")
                                                   .Base(ScreenBase::Fields())
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_questsScreenProgressPanel", &S::_questsScreenProgressPanel)
                                                   .Field("_questsScreenRewardPanel", &S::_questsScreenRewardPanel)
                                                   .Field("_questsScreenTimePanel", &S::_questsScreenTimePanel)
                                                   .Field("_questsPanelsPool", &S::_questsPanelsPool)
                                                   .Field("_consumableItemsPool", &S::_consumableItemsPool)
                                                   .Field("_consumableRewardItemsPool", &S::_consumableRewardItemsPool)
                                                   .Field("_questsPanelsStorage", &S::_questsPanelsStorage)
                                                   .Field("_dailyButton", &S::_dailyButton)
                                                   .Field("_weeklyButton", &S::_weeklyButton)
                                                   .Field("_dailyTitleObject", &S::_dailyTitleObject)
                                                   .Field("_weeklyTitleObject", &S::_weeklyTitleObject)
                                                   .Field("_dailyNotificationIcon", &S::_dailyNotificationIcon)
                                                   .Field("_weeklyNotificationIcon", &S::_weeklyNotificationIcon)
                                                   .Field("TitleText", &S::TitleText)
                                                   .Field("RefreshLabelText", &S::RefreshLabelText)
                                                   .Field("DailyText", &S::DailyText)
                                                   .Field("WeeklyText", &S::WeeklyText);
    return fields;
}

Engine::Observable<Engine::Unit> QuestsScreen::OnCloseButtonClickAsObservable() {
    return ScreenBase::OnCloseButtonClickAsObservable().Merge(ClickStreams::Of(_backgroundButton));
}

void QuestsScreen::Init(std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData,
                        ::Tarnvale::Consumables::ConsumablesService& consumablesService, Quests::QuestsService& questsService,
                        Pools::ItemFlyersPool* itemFlyersPool) {
    _consumablesData = std::move(consumablesData);
    _consumablesService = &consumablesService;
    _questsService = &questsService;
    _itemFlyersPool = itemFlyersPool;
    if (_questsScreenProgressPanel) {
        _questsScreenProgressPanel->Init(_consumableItemsPool, _consumablesData);
        // The track reads one milestone per view: a config that disagrees shows what both have.
        const int views = _questsScreenProgressPanel->ViewCount();
        const std::string configId =
            questsService.Flow() && questsService.Flow()->ConfigId() ? questsService.Flow()->ConfigId()->Id() : std::string("quests");
        for (const auto type : {QuestsType::Daily, QuestsType::Weekly}) {
            const std::size_t milestones = Milestones(questsService, type).size();
            if (milestones != 0 && milestones != static_cast<std::size_t>(views))
                Engine::Log::Error("{}: {} has {} milestones for the quests track's {} views.", configId,
                                   type == QuestsType::Daily ? "DailyProgress" : "WeeklyProgress", milestones, views);
        }
    }
    if (_questsScreenRewardPanel) {
        _questsScreenRewardPanel->Init(_consumableRewardItemsPool, _consumablesData);
        _questsScreenRewardPanel->Clear();
    }
    if (_questsScreenTimePanel)
        _questsScreenTimePanel->Init(questsService);
    TitleText.SetLocalizedText();
    RefreshLabelText.SetLocalizedText();
    for (auto& field : DailyText)
        field.SetLocalizedText();
    for (auto& field : WeeklyText)
        field.SetLocalizedText();
}

void QuestsScreen::Run() {
    if (!_questsService || !_consumablesService)
        throw Engine::InvalidOperationException("QuestsScreen.Run before Init");
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    if (_dailyButton)
        _disposable->Add(_dailyButton->OnButtonClickAsObservable().Subscribe([this](const Engine::Unit&) {
            ScreenAction("daily");
            ShowTab(QuestsType::Daily);
        }));
    if (_weeklyButton)
        _disposable->Add(_weeklyButton->OnButtonClickAsObservable().Subscribe([this](const Engine::Unit&) {
            ScreenAction("weekly");
            ShowTab(QuestsType::Weekly);
        }));
    _disposable->Add(ClickStreams::Of(_backgroundButton).Subscribe([this](const Engine::Unit&) {
        if (_questsScreenProgressPanel)
            _questsScreenProgressPanel->HideRewardContents();
    }));
    ShowTab(QuestsType::Daily);
}

void QuestsScreen::ShowTab(QuestsType type) {
    const bool daily = type == QuestsType::Daily;
    SetShown(_weeklyTitleObject, !daily);
    if (_weeklyButton)
        _weeklyButton->SetActive(daily);
    SetShown(_dailyTitleObject, daily);
    if (_dailyButton)
        _dailyButton->SetActive(!daily);
    SetInfo(type);
    // The other tab's badge is set here only, at the opening and at a switch.
    if (Hud::QuestsButton* other = daily ? _weeklyButton : _dailyButton)
        other->NotificationActive(HasSomethingToTake(daily ? QuestsType::Weekly : QuestsType::Daily));
}

void QuestsScreen::ClosePendingReward() {
    if (auto pending = std::move(_clickRewardClaimDisposable))
        pending->Dispose();
    if (_questsScreenRewardPanel)
        _questsScreenRewardPanel->Clear();
}

void QuestsScreen::SetInfo(QuestsType type) {
    _shownType = type;
    // A panel left open across a refresh or a tab switch would grant what is no longer shown.
    ClosePendingReward();
    QuestsClear();
    if (auto old = std::move(_clickDisposable))
        old->Dispose();
    _clickDisposable = std::make_shared<Engine::CompositeDisposable>();
    RunQuestsScreenAllProgress(type);
    RunQuestsPanel(type);
    if (_questsScreenTimePanel)
        _questsScreenTimePanel->Run(type);
    if (type != QuestsType::Daily && type != QuestsType::Weekly)
        throw Engine::InvalidOperationException("icon is not found");
    SetShown(type == QuestsType::Daily ? _dailyNotificationIcon : _weeklyNotificationIcon, HasSomethingToTake(type));
    _clickDisposable->Add(_questsService->OnQuestsRefreshAsObservable().Subscribe([this](const QuestsType&) { SetInfo(_shownType); }));
    if (_questsPanelsStorage) {
        // The rows and their items were placed under the layout groups just now: lay them out
        // before the frame draws them.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_questsPanelsStorage);
        _questsPanelsStorage->SetAnchoredPosition({0.0f, 0.0f});
    }
}

bool QuestsScreen::AnyClaimable(QuestsType type) const {
    for (const auto& id : _questsService->GetActiveQuestsList(type))
        if (id && _questsService->QuestIsClaim(*id))
            return true;
    return false;
}

int QuestsScreen::MilestoneCount(QuestsType type) const {
    const std::size_t milestones = Milestones(*_questsService, type).size();
    if (_questsScreenProgressPanel)
        return _questsScreenProgressPanel->ShownCount(milestones);
    return milestones > static_cast<std::size_t>(Quests::QuestsService::MaxAllProgress) ? 0 : static_cast<int>(milestones);
}

bool QuestsScreen::IsLootedExist(QuestsType type) const {
    if (!_questsService || (type != QuestsType::Daily && type != QuestsType::Weekly))
        return false;
    const auto& record = _questsService->QuestsAllProgress();
    const int progress = type == QuestsType::Daily ? record.DailyProgress : record.WeeklyProgress;
    const auto& looted = type == QuestsType::Daily ? record.DailyQuestsLooted : record.WeeklyQuestsLooted;
    const int count = MilestoneCount(type);
    for (int i = 0; i < count; ++i) {
        const int threshold = Quests::QuestsService::MilestoneThreshold(count, i);
        if (progress >= threshold && std::find(looted.begin(), looted.end(), threshold) == looted.end())
            return true;
    }
    return false;
}

void QuestsScreen::QuestsClear() {
    for (QuestsScreenPanel* panel : _questsScreenPanels) {
        if (!panel)
            continue;
        panel->Clear();
        if (_questsPanelsPool)
            _questsPanelsPool->Push(panel->GetGameObject());
    }
    _questsScreenPanels.clear();
}

void QuestsScreen::RunQuestsScreenAllProgress(QuestsType type) {
    const auto& list = Milestones(*_questsService, type);
    if (list.empty())
        throw Engine::InvalidOperationException("All progress config error");
    if (_questsScreenProgressPanel)
        _clickDisposable->Add(_questsScreenProgressPanel->OnClaimQuestsProgressRewardAsObservable().Subscribe(
            [this, type](const int& threshold) { OnChest(type, threshold); }));
    const auto& record = _questsService->QuestsAllProgress();
    const int progress = type == QuestsType::Daily ? record.DailyProgress : record.WeeklyProgress;
    if (progress == -1)
        throw Engine::InvalidOperationException("No progress");
    if (_questsScreenProgressPanel)
        _questsScreenProgressPanel->SetInfo(progress, type == QuestsType::Daily ? record.DailyQuestsLooted : record.WeeklyQuestsLooted,
                                            list, [this](std::string_view action) { ScreenAction(action); });
}

void QuestsScreen::OnChest(QuestsType type, int threshold) {
    if (auto pending = std::move(_clickRewardClaimDisposable))
        pending->Dispose();
    _clickRewardClaimDisposable = std::make_shared<Engine::CompositeDisposable>();
    const int count = MilestoneCount(type);
    const int step = count > 0 ? Quests::QuestsService::MaxAllProgress / count : 0;
    if (threshold < 1 || step < 1)
        throw Engine::InvalidOperationException("Progress is not validate");
    const int index = threshold / step;
    _onClickRewardClaimChest.OnNext(type);
    const auto rewards = Milestones(*_questsService, type)[static_cast<std::size_t>(index - 1)].Rewards;
    if (!_questsScreenRewardPanel)
        return;
    _questsScreenRewardPanel->SetInfo(rewards);
    _clickRewardClaimDisposable->Add(_questsScreenRewardPanel->OnClickButtonAsObservable().Subscribe(
        [this, type, threshold, rewards](const Engine::Unit&) {
            if (!_questsService->QuestAllProgressIsLootedByIndex(type, threshold))
                throw Engine::InvalidOperationException("Progress reward is looted");
            _consumablesService->TryGiveAmount(rewards, ChestSource(type), 1.0f);
            _questsScreenRewardPanel->Clear();
            SetInfo(type);
        }));
}

void QuestsScreen::RunQuestsPanel(QuestsType type) {
    const auto& active = _questsService->GetActiveQuestsList(type);
    // Claimable first, then open, then claimed, each in the drawn order.
    for (int group = 0; group < 3; ++group)
        for (const auto& id : active) {
            if (!id)
                continue;
            const bool completed = _questsService->QuestIsCompleted(*id);
            const bool claimable = _questsService->QuestIsClaim(*id) && !completed;
            const int of = claimable ? 0 : completed ? 2 : 1;
            if (of == group)
                AddQuestsPanel(type, id);
        }
}

void QuestsScreen::AddQuestsPanel(QuestsType type, const std::shared_ptr<Quests::QuestId>& id) {
    const auto& config = _questsService->GetQuestConfig(*id);
    const auto& title = _questsService->GetQuestLocalizedTile(*id);
    if (!_questsPanelsPool)
        return;
    Engine::GameObject* object = _questsPanelsPool->Pop(true);
    auto* panel = object ? object->GetComponent<QuestsScreenPanel>() : nullptr;
    if (!panel) {
        _questsPanelsPool->Push(object);
        return;
    }
    object->GetTransform()->SetParent(_questsPanelsStorage ? _questsPanelsStorage->GetGameObject()->GetTransform() : nullptr, false);
    // Pooled rows come back in any order: each fill places them in its own.
    object->GetTransform()->SetAsLastSibling();
    panel->Init(_consumableItemsPool, _consumablesData, *_questsService);
    panel->Run(config, title, *id);
    _questsScreenPanels.push_back(panel);
    _clickDisposable->Add(panel->OnClickClaimButton().Subscribe([this, type, id](const Engine::Unit&) { OnClaim(type, id); }));
    _clickDisposable->Add(panel->OnClickGoButton().Subscribe([this, id](const Engine::Unit&) { OnGo(id); }));
}

void QuestsScreen::OnClaim(QuestsType type, const std::shared_ptr<Quests::QuestId>& id) {
    ScreenAction("claim");
    if (!_questsService->QuestIsClaim(*id) || _questsService->QuestIsCompleted(*id))
        return;
    _onClickRewardClaim.OnNext(type);
    if (auto pending = std::move(_clickRewardClaimDisposable))
        pending->Dispose();
    _clickRewardClaimDisposable = std::make_shared<Engine::CompositeDisposable>();
    const auto rewards = _questsService->GetQuestConfig(*id).Rewards;
    if (!_questsScreenRewardPanel)
        return;
    _questsScreenRewardPanel->SetInfo(rewards);
    _clickRewardClaimDisposable->Add(_questsScreenRewardPanel->OnClickButtonAsObservable().Subscribe(
        [this, type, id, rewards](const Engine::Unit&) {
            // Checked again at the tap: the quest may have been claimed or redrawn since the panel opened.
            if (_questsService->QuestIsClaim(*id) && !_questsService->QuestIsCompleted(*id)) {
                _consumablesService->TryGiveAmount(rewards, QuestSource(type), 1.0f);
                _questsService->CompleteQuest(*id);
            }
            _questsScreenRewardPanel->Clear();
            SetInfo(type);
        }));
}

void QuestsScreen::OnGo(const std::shared_ptr<Quests::QuestId>& id) {
    ScreenAction("go");
    // The handler's subscription goes with the close: keep what the go needs.
    const std::shared_ptr<Quests::QuestId> quest = id;
    Quests::QuestsService* service = _questsService;
    if (_backgroundButton)
        _backgroundButton->InvokeClick();
    service->GetQuest(*quest).OnClickGo();
}

void QuestsScreen::RunItemFlyer(Engine::Transform* panelTransform) {
    if (!_itemFlyersPool || !panelTransform || !_questsScreenProgressPanel)
        return;
    if (!_itemsFlyerCts)
        _itemsFlyerCts = std::make_unique<Engine::CancellationTokenSource>();
    Engine::Image* star = _questsScreenProgressPanel->GetProgressStarImage();
    Engine::Transform* target = _questsScreenProgressPanel->GetItemsFlyerTarget();
    FlyStarAsync(*_itemFlyersPool, GetGameObject()->GetTransform(), panelTransform->Position(), star ? star->SpriteName() : std::string(),
                 target ? target->Position() : panelTransform->Position(), _itemsFlyerCts->Token())
        .Forget();
}

void QuestsScreen::Clear() {
    if (auto flyers = std::move(_itemsFlyerCts))
        flyers->Cancel();
    for (auto* bag : {&_disposable, &_clickDisposable, &_clickRewardClaimDisposable})
        if (auto held = std::move(*bag)) {
            held->Clear();
            held->Dispose();
        }
    QuestsClear();
    if (_questsScreenProgressPanel)
        _questsScreenProgressPanel->Clear();
    if (_questsScreenRewardPanel)
        _questsScreenRewardPanel->Clear();
    if (_questsScreenTimePanel)
        _questsScreenTimePanel->Clear();
}

} // namespace Tarnvale::Gameplay::Ui
