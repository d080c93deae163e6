/*
 * Drives a conversation as a chain of refresh steps. StartDialog builds the story, connects the
 * variables and calls Refresh; RefreshView then runs the story to its next choices, carries out
 * tags, sets up the screen and types the text. A click goes through Choose, which moves the story
 * on and starts the next Refresh, until a step without choices ends in FinishConversation. The
 * giver reference doubles as the open flag. A running RefreshView holds a reference to the story,
 * so it has to be stopped before the story is replaced.
 */
#include "progression/dialog/DialogController.h"

#include "core/events/GameEvent.h"
#include "core/flags/FlagManager.h"
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RichText.h"
#include "engine/util/Invariant.h"
#include "engine/util/Random.h"
#include "flow/minigame/GameTimer.h"
#include "flow/ui/UIManager.h"
#include "flow/ui/UIView.h"
#include "progression/dialog/DialogGiver.h"
#include "progression/dialog/TriviaGiver.h"
#include "progression/dialog/TriviaQuestion.h"
#include "progression/dialog/TriviaRewardClaim.h"
#include "progression/quests/QuestManager.h"

#include <algorithm>
#include <cctype>

namespace game {

ENGINE_COMPONENT(DialogController);

namespace {

constexpr std::string_view kEventTag = "E.";
constexpr std::string_view kNameTag = "N.";
constexpr std::string_view kQuestTag = "Q.";
constexpr std::string_view kFlagTag = "F.";
constexpr std::string_view kReactionTag = "R.";
constexpr std::string_view kHashMarker = "[c]";
constexpr std::string_view kTimeMarker = "[TIME]";
constexpr std::string_view kQuestionMarker = "[QUESTION]";

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// The search resumes behind the inserted text, so a replacement that contains the marker is not
// replaced again and the loop ends. The marker must not be empty.
void ReplaceAll(std::string& text, std::string_view marker, const std::string& with) {
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + with.size())) {
        text.replace(at, marker.size(), with);
    }
}

// "F.Door.Open" gives "F", "Door" and "Open". Empty pieces are kept and a tag without a point
// gives one piece, so callers check the count before they index.
std::vector<std::string> SplitAtPoints(const std::string& tag) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t point = tag.find('.', start);
        pieces.push_back(tag.substr(start, point == std::string::npos ? std::string::npos : point - start));
        if (point == std::string::npos) return pieces;
        start = point + 1;
    }
}

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

CharacterReaction DialogController::GetReaction(const std::string& word) {
    if (word == "Laugh") return CharacterReaction::Laugh;
    if (word == "Cheer") return CharacterReaction::ReactPositive;
    if (word == "Negative") return CharacterReaction::ReactNegative;
    return CharacterReaction::Talk;
}

void DialogController::Start() { StartRoutine(CreateVariables()); }

// StartDialog may have made the variables during the frame of waiting. Making them again would
// throw away the object that is already listening to the running story, hence the check after the
// wait.
engine::Routine DialogController::CreateVariables() {
    co_await engine::Wait::Frame();
    if (!_dialogueVariables) _dialogueVariables.emplace(_loadGlobalsJSON.Get());
}

bool DialogController::StartDialog(DialogGiver* dialogGiver, engine::narrative::StoryAsset* dialog) {
    if (!dialogGiver) return false;
    if (IsOpen()) {
        engine::Log::Warn("A conversation is already open; '{}' has to wait", dialogGiver->gameObject()->Path());
        return false;
    }
    if (!_dialogueVariables) {
        engine::Log::Warn("A conversation starts before the story variables exist; they are made now");
        _dialogueVariables.emplace(_loadGlobalsJSON.Get());
    }
    if (!dialog) engine::Log::Error("The dialog giver '{}' has no conversation to run", dialogGiver->gameObject()->Path());
    // A finished conversation no longer counts as open while its last routine is still in its line
    // delay. Left running, that routine would wake to find the new giver and go on with a
    // reference to the story destroyed below.
    StopRefresh();
    _dialogGiver = dialogGiver;
    _gameTimer = dialogGiver->gameObject()->GetComponent<GameTimer>();
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionView(_viewConfig.Get());
    _story = std::make_unique<engine::narrative::Story>(dialog ? dialog->Script() : nullptr);
    // The variables are connected before the first Refresh, so the story's opening lines already
    // run with the current flags.
    _dialogueVariables->StartListening(*_story);
    Refresh();
    return true;
}

void DialogController::RefreshVariables() {
    if (!_story || !_dialogueVariables) return;
    _dialogueVariables->StopListening(*_story);
    _dialogueVariables->StartListening(*_story);
}

void DialogController::Refresh() {
    StopRefresh();
    _refresh = StartRoutine(RefreshView());
}

void DialogController::StopRefresh() {
    // A stopped routine never reaches its own EndTyping, so the typing sound and the talking are
    // ended here before it is dropped.
    if (_typing) EndTyping();
    if (_refresh.IsValid()) StopRoutine(_refresh);
    _refresh = {};
}

bool DialogController::DialogViewVisible() {
    UIManager* ui = UIManager::Instance.Get();
    if (!ui || !UIManager::RegisteredView(_viewConfig.Get())) {
        // Without its screen the conversation still runs, so the player is never left stuck.
        if (!_missingViewLogged) engine::Log::Error("The dialog screen is not registered; the conversation runs unseen");
        // The question comes up again with every step of the story, so the flag keeps the error to
        // one entry for the life of this controller.
        _missingViewLogged = true;
        return true;
    }
    return ui->ViewIsVisible(_viewConfig.Get());
}

engine::Routine DialogController::RefreshView() {
    while (!DialogViewVisible()) co_await engine::Wait::Frame();
    engine::narrative::Story& story = *_story;
    // The story runs on until it needs a choice or ends. Tags are carried out for every line
    // passed, but the text is read only once, after the loop, so a line that should wait for the
    // player needs a choice behind it.
    while (story.CanContinue()) {
        story.Continue();
        HandleTags(story.CurrentTags());
    }
    // This comes before the choices are set up, because it hides the buttons that ShowChoices
    // turns on and writes the text that a trivia question then replaces.
    ShowLine();
    const size_t choices = story.CurrentChoices().size();
    // Without choices the conversation closes at once and this last text is not typed. Two or more
    // choices appear before the typing, so the player can pick early; a single one waits for the
    // typing to end.
    if (choices == 0) {
        FinishConversation();
    } else if (choices >= 2) {
        ShowChoices();
    }
    RebuildLayout();
    co_await engine::Wait::Seconds(kLineDelay);
    // FinishConversation has cleared the giver if the story ended above, and then there is nothing
    // left to type.
    if (!_dialogGiver) co_return;

    BeginTyping();
    engine::Text* label = _storyText.Get();
    // Measured from the label rather than from the story, since markers have been replaced and
    // ShowChoices may have put a trivia question there.
    const int length = label ? static_cast<int>(engine::RichText::VisibleLength(label->text())) : 0;
    int count = 0;
    ShowCharacters(0);
    co_await engine::Wait::Frame();
    while (true) {
        if (Tapped()) {
            ShowCharacters(length + 1);
            break;
        }
        // With a length of 3 the label shows 0, 1, 2 and 3 characters on successive frames, and
        // the count of 4 ends the loop. An empty text ends it at the first pass.
        if (++count >= length + 1) break;
        ShowCharacters(count);
        co_await engine::Wait::Frame();
    }
    EndTyping();

    if (story.CurrentChoices().size() == 1) ShowContinue(story.CurrentChoices().front().Text);
}

void DialogController::ShowCharacters(int count) {
    if (engine::Text* label = _storyText.Get()) label->SetMaxVisibleCharacters(count);
}

void DialogController::BeginTyping() {
    _typing = true;
    const std::string speaker = _namePlate.Text ? _namePlate.Text->text() : std::string();
    // The tags of this step have already been handled, so the list holds the names that were told
    // to laugh. If the name plate shows one of them, talking is not started over the laugh.
    const bool laughing = std::find(_laughingTargets.begin(), _laughingTargets.end(), speaker) != _laughingTargets.end();
    if (DialogGiver* giver = _dialogGiver.Get(); giver && !laughing) giver->TargetTalk(true);
    if (SFXDefinition* sound = _dialogueTypingSound.Get()) sound->Play();
}

void DialogController::EndTyping() {
    _typing = false;
    if (SFXDefinition* sound = _dialogueTypingSound.Get()) sound->Stop();
    if (DialogGiver* giver = _dialogGiver.Get()) giver->TargetTalk(false);
    // A laugh holds back the talking for one typed text only, so the names are forgotten before
    // the next step.
    _laughingTargets.clear();
}

bool DialogController::Tapped() const {
    if (engine::Input::GetMouseButtonUp(0)) return true;
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended;
}

void DialogController::ShowLine() {
    for (engine::Button* button : ChoiceButtons()) button->gameObject()->SetActive(false);
    if (engine::Button* next = _continueButton.Get()) next->gameObject()->SetActive(false);
    engine::Text* label = _storyText.Get();
    if (!label || !_story) return;
    std::string text = _story->CurrentText();
    ReplaceAll(text, kHashMarker, "#");
    if (GameTimer* timer = _gameTimer.Get()) ReplaceAll(text, kTimeMarker, engine::Invariant::FormatGeneral(timer->Length()));
    // The limit drops to 0 before the new text goes in, so the full line does not flash up during
    // the delay before typing.
    label->SetMaxVisibleCharacters(0);
    label->SetText(std::move(text));
}

void DialogController::HandleTags(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) HandleTag(tag);
}

void DialogController::HandleTag(const std::string& tag) {
    // This test stands apart from the chain below, but the prefixes exclude one another, so an
    // event tag matches none of the later branches.
    if (StartsWith(tag, kEventTag)) GameEvent::RaiseEvent(tag.substr(kEventTag.size()));
    DialogGiver* giver = _dialogGiver.Get();
    if (StartsWith(tag, kNameTag)) {
        std::string speaker = tag.substr(kNameTag.size());
        // Underscores stand for spaces in a speaker tag: "N.Old_Man" shows "Old Man", and the
        // giver's camera is looked up by that spaced name too.
        std::replace(speaker.begin(), speaker.end(), '_', ' ');
        _namePlate.Set(speaker);
        if (giver) giver->SetCamera(speaker);
    } else if (StartsWith(tag, kQuestTag)) {
        if (QuestManager* quests = QuestManager::Instance.Get()) {
            quests->AddQuestByName(tag.substr(kQuestTag.size()));
        } else {
            engine::Log::Error("The tag '{}' finds no quest manager; no quest is added", tag);
        }
    } else if (StartsWith(tag, kFlagTag)) {
        const std::vector<std::string> pieces = SplitAtPoints(tag);
        FlagManager* flags = FlagManager::Instance.Get();
        if (pieces.size() < 3) {
            engine::Log::Error("The tag '{}' names no flag and value (F.Name.Value); it is skipped", tag);
        } else if (flags) {
            flags->Set(pieces[1], pieces[2]);
        }
    } else if (StartsWith(tag, kReactionTag)) {
        const std::vector<std::string> pieces = SplitAtPoints(tag);
        if (pieces.size() < 3) {
            engine::Log::Error("The tag '{}' names no speaker and reaction (R.Name.Reaction); it is skipped", tag);
            return;
        }
        const CharacterReaction reaction = GetReaction(pieces[2]);
        // Noted even without a giver; BeginTyping reads the list later in the same step.
        if (reaction == CharacterReaction::Laugh) _laughingTargets.push_back(pieces[1]);
        if (giver) giver->TriggerReaction(pieces[1], reaction);
    }
}

std::vector<engine::Button*> DialogController::ChoiceButtons() const {
    std::vector<engine::Button*> buttons;
    for (const auto& ref : _choiceButtons) {
        if (engine::Button* button = ref.Get()) buttons.push_back(button);
    }
    return buttons;
}

engine::Text* DialogController::LabelOf(engine::Button* button) const {
    return button ? button->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
}

// Looks for the marker in the story's text, not in the label, whose text ShowChoices overwrites
// with the question.
bool DialogController::TriviaMode() const {
    return _triviaQuestion && _storyText && _story && _story->CurrentText().find(kQuestionMarker) != std::string::npos;
}

std::vector<std::string> DialogController::AnswerLabels(const TriviaQuestion& question) const {
    // The correct answer goes first, which ties it to the story's choice 0. The click handler in
    // ShowChoices relies on this when it takes index 0 as right.
    std::vector<std::string> labels{question.CorrectAnswer};
    labels.insert(labels.end(), question.WrongAnswers.begin(), question.WrongAnswers.end());
    return labels;
}

// Call this only in trivia mode, as the error message reads the current question without a null
// check.
std::string DialogController::AnswerLabel(const std::vector<std::string>& answers, size_t i, const std::string& choiceText) const {
    if (i >= answers.size()) return choiceText;
    if (answers[i].empty()) {
        engine::Log::Error("The trivia question '{}' has no {}; the choice shows its own text", _triviaQuestion->name(),
                           i == 0 ? std::string("correct answer") : "wrong answer " + std::to_string(i));
        return choiceText;
    }
    return answers[i];
}

void DialogController::ShowChoices() {
    // Undoes the shuffle of an earlier trivia question, so ordinary choices appear in the order of
    // the button names.
    OrderChoiceButtons();
    const bool trivia = TriviaMode();
    const auto& choices = _story->CurrentChoices();
    std::vector<std::string> answers;
    if (trivia) {
        answers = AnswerLabels(*_triviaQuestion);
        if (choices.size() > answers.size()) {
            engine::Log::Error("The trivia line of '{}' offers {} choices for {} answers; the rest show their own text",
                               _story->Source(), choices.size(), answers.size());
        }
        _storyText->SetText(_triviaQuestion->Question);
    }
    if (engine::Button* next = _continueButton.Get()) next->gameObject()->SetActive(false);
    const std::vector<engine::Button*> buttons = ChoiceButtons();
    if (choices.size() > buttons.size()) {
        engine::Log::Error("'{}' offers {} choices and the dialog screen has {} buttons; the rest cannot be taken",
                           _story->Source(), choices.size(), buttons.size());
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* button = buttons[i];
        const bool active = i < choices.size();
        button->gameObject()->SetActive(active);
        // Unused buttons are cleared as well, so none keeps an action from an earlier set of
        // choices.
        button->onClick.RemoveAllListeners();
        if (!active) continue;
        const auto& choice = choices[i];
        if (engine::Text* label = LabelOf(button)) label->SetText(trivia ? AnswerLabel(answers, i, choice.Text) : choice.Text);
        // Copied into the handler, because the click comes after this function has returned and
        // the choice reference is gone.
        const int index = choice.Index;
        button->onClick.AddListener(this, [this, trivia, index] {
            if (trivia) {
                // The result is handed over before Choose, because the step that Choose starts may
                // finish the conversation and let go of the giver.
                if (auto* triviaGiver = dynamic_cast<TriviaGiver*>(_dialogGiver.Get())) triviaGiver->SetResult(index == 0);
            }
            Choose(index);
        });
    }
    // Shuffled after labels and handlers are in place, so the correct answer keeps index 0
    // wherever its button lands.
    if (trivia) RandomizeButtons();
    RebuildLayout();
}

void DialogController::ShowContinue(const std::string& choiceText) {
    engine::Button* next = _continueButton.Get();
    if (next) {
        next->gameObject()->SetActive(true);
        // The word is looked for anywhere in the text and in any case, so "The End" gets the
        // finish sprite.
        const bool finish = Lowered(choiceText).find("end") != std::string::npos;
        if (auto* image = dynamic_cast<engine::Image*>(next->targetGraphic())) image->SetSprite(finish ? _finishSprite : _continueSprite);
        next->onClick.RemoveAllListeners();
        next->onClick.AddListener(this, [this] { Choose(0); });
    }
    for (engine::Button* button : ChoiceButtons()) button->gameObject()->SetActive(false);
}

// Takes the story's own choice index, not a button position. Refresh also cuts off a line that is
// still being typed.
void DialogController::Choose(int index) {
    if (!_story) return;
    _story->ChooseChoiceIndex(index);
    Refresh();
}

// Buttons at sibling places 5, 2 and 3 give 2, 3 and 5. ApplyLayout takes this list before it
// moves the first button, since each move can shift the places of the others.
std::vector<int> DialogController::LayoutSlots(const std::vector<engine::Button*>& buttons) {
    std::vector<int> slots;
    for (engine::Button* button : buttons) slots.push_back(button->transform()->GetSiblingIndex());
    std::sort(slots.begin(), slots.end());
    return slots;
}

void DialogController::ApplyLayout(const std::vector<engine::Button*>& order) {
    // The buttons' places among their siblings, given out in this order, lowest place first.
    const std::vector<int> slots = LayoutSlots(order);
    for (size_t i = 0; i < order.size(); ++i) order[i]->transform()->SetSiblingIndex(slots[i]);
}

void DialogController::OrderChoiceButtons() {
    std::vector<engine::Button*> buttons = ChoiceButtons();
    // Names compare as text, so "Choice10" would come before "Choice2"; buttons with equal names
    // keep their order in the list.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](engine::Button* a, engine::Button* b) { return a->gameObject()->name() < b->gameObject()->name(); });
    ApplyLayout(buttons);
}

void DialogController::RandomizeButtons() {
    // Only the places change hands: each button keeps answering its own choice.
    const std::vector<engine::Button*> buttons = ChoiceButtons();
    std::vector<int> places;
    for (engine::Button* button : buttons) places.push_back(button->transform()->GetSiblingIndex());
    const int n = static_cast<int>(buttons.size());
    for (int k = 0; k < n; ++k) {
        // Each place is swapped with itself or a later one, which gives every order the same
        // chance if the draw is even. The result indexes the list, so the upper bound n must be
        // excluded from the range.
        const int j = engine::Random::Range(k, n);
        std::swap(places[static_cast<size_t>(k)], places[static_cast<size_t>(j)]);
    }
    std::vector<size_t> order(buttons.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Turns places per button into buttons per place: with places 2, 0 and 1 for buttons 0, 1 and
    // 2, the order becomes 1, 2, 0.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return places[a] < places[b]; });
    std::vector<engine::Button*> byPlace;
    for (size_t i : order) byPlace.push_back(buttons[i]);
    ApplyLayout(byPlace);
}

void DialogController::FinishConversation() {
    if (TriviaQuestion* question = _triviaQuestion.Get()) question->Played();
    // Cleared before the giver is told, so a question set during FinishDialog is kept for the next
    // conversation.
    _triviaQuestion = nullptr;
    DialogGiver* giver = _dialogGiver.Get();
    if (UIManager* ui = UIManager::Instance.Get()) {
        if (giver && giver->OverrideView()) {
            ui->TransitionView(giver->OverrideView());
        } else {
            ui->SetDefaultView();
        }
    }
    // The giver still counts as open during this call, so a conversation started from inside it is
    // refused. The local pointer is used because the member is cleared next.
    if (giver) giver->FinishDialog();
    _dialogGiver = nullptr;
    if (_story && _dialogueVariables) _dialogueVariables->StopListening(*_story);
}

void DialogController::RebuildLayout() {
    engine::Canvas::ForceUpdateCanvases();
    if (engine::RectTransform* container = _dialogContainer.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(container);
}

void DialogController::ClaimLater(std::shared_ptr<TriviaRewardClaim> claim) {
    // The null check is made here, so ClaimRoutine can use the claim directly after its wait.
    if (claim) StartRoutine(ClaimRoutine(std::move(claim)));
}

// The claim is taken by value, so the routine shares ownership and keeps it alive through the
// delay even if the giver is gone by then.
engine::Routine DialogController::ClaimRoutine(std::shared_ptr<TriviaRewardClaim> claim) {
    co_await engine::Wait::Seconds(kRewardDelay);
    claim->Claim();
}

}  // namespace game
