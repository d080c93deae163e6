#pragma once

#include "core/audio/SFXDefinition.h"
#include "core/singletons/Singleton.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/narrative/Story.h"
#include "engine/narrative/StoryAsset.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/minigame/GameTimer.h"
#include "flow/ui/ViewConfig.h"
#include "progression/currency/TextContentFitter.h"
#include "progression/customization/CharacterReaction.h"
#include "progression/dialog/DialogueVariables.h"
#include "progression/dialog/TriviaQuestion.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class DialogGiver;
class TriviaGiver;
struct TriviaRewardClaim;

/// Runs one conversation at a time on the dialog screen: the story line by line with a
/// typewriter (a character a frame, a tap shows the rest), the speaker's name plate, its
/// choices as buttons or one continue button, the commands its lines carry as tags ("E."
/// raises a game event, "N." names the speaker and switches to its camera, "Q." adds a quest,
/// "F." sets a flag, "R." makes a speaker react), the text markers "[c]", "[TIME]" and
/// "[QUESTION]" (a trivia question with its answers shuffled), and the story globals kept in
/// step with the game flags of the same names. A malformed tag or marker is logged and the
/// conversation goes on. It lives on the dialog screen under the persistent UI root.
///
/// A line's tags are carried out as soon as the story has continued to it, so an assignment
/// the story runs on the way to that line (and, on the last line before its choices, the ones
/// after it) comes first.
class DialogController : public Singleton<DialogController> {
public:
    static constexpr float kLineDelay = 0.2f;
    static constexpr float kRewardDelay = 1.0f;

    /// Starts a conversation with the giver; refused (logged, false) while one is open.
    bool StartDialog(DialogGiver* dialogGiver, engine::narrative::StoryAsset* dialog);
    /// The question the next "[QUESTION]" line asks.
    void SetTrivia(TriviaQuestion* triviaQuestion) { _triviaQuestion = triviaQuestion; }
    /// Pushes the flags into the running story again.
    void RefreshVariables();
    /// Pays a trivia reward a second later, from here rather than from the giver's scene; the
    /// giver pays at once if it goes first (see TriviaGiver).
    void ClaimLater(std::shared_ptr<TriviaRewardClaim> claim);

    /// A conversation is open (from StartDialog until it has finished).
    bool IsOpen() const { return static_cast<bool>(_dialogGiver); }
    DialogGiver* Giver() const { return _dialogGiver.Get(); }
    engine::narrative::Story* CurrentStory() const { return _story.get(); }
    DialogueVariables* Variables() { return _dialogueVariables ? &*_dialogueVariables : nullptr; }
    TriviaQuestion* Trivia() const { return _triviaQuestion.Get(); }
    /// The line is being typed.
    bool Typing() const { return _typing; }
    const std::vector<std::string>& LaughingTargets() const { return _laughingTargets; }
    ViewConfig* DialogView() const { return _viewConfig.Get(); }

    /// "Laugh" → Laugh, "Cheer" → ReactPositive, "Negative" → ReactNegative, anything else Talk.
    static CharacterReaction GetReaction(const std::string& word);

    void Start() override;

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("_viewConfig", _viewConfig);
        f("_dialogueTypingSound", _dialogueTypingSound);
        f("_namePlate", _namePlate);
        f("_storyText", _storyText);
        f("_choiceButtons", _choiceButtons);
        f("_continueButton", _continueButton);
        f("_dialogContainer", _dialogContainer);
        f("_continueSprite", _continueSprite);
        f("_finishSprite", _finishSprite);
        f("_loadGlobalsJSON", _loadGlobalsJSON);
    }
    template <class M>
    static void Methods(M& m) {
        Singleton::Methods(m);
        m("RefreshVariables", &DialogController::RefreshVariables);
    }

private:
    engine::Routine CreateVariables();
    engine::Routine RefreshView();
    engine::Routine ClaimRoutine(std::shared_ptr<TriviaRewardClaim> claim);
    /// Starts the next step of the story, stopping the one before: one refresh at a time.
    void Refresh();
    void StopRefresh();
    bool DialogViewVisible();
    void HandleTags(const std::vector<std::string>& tags);
    void HandleTag(const std::string& tag);
    void ShowLine();
    void ShowChoices();
    void ShowContinue(const std::string& choiceText);
    void ShowCharacters(int count);
    void BeginTyping();
    /// The typing sound stops and the speaker stops talking, also when a choice cuts a line short.
    void EndTyping();
    void OrderChoiceButtons();
    void RandomizeButtons();
    static std::vector<int> LayoutSlots(const std::vector<engine::Button*>& buttons);
    static void ApplyLayout(const std::vector<engine::Button*>& order);
    void Choose(int index);
    void FinishConversation();
    void RebuildLayout();
    bool TriviaMode() const;
    std::vector<std::string> AnswerLabels(const TriviaQuestion& question) const;
    /// Answer i, or the story's own text for a choice beyond the answers or an answer left empty.
    std::string AnswerLabel(const std::vector<std::string>& answers, size_t i, const std::string& choiceText) const;
    engine::Text* LabelOf(engine::Button* button) const;
    std::vector<engine::Button*> ChoiceButtons() const;
    bool Tapped() const;

    engine::AssetRef<ViewConfig> _viewConfig;
    engine::AssetRef<SFXDefinition> _dialogueTypingSound;
    TextContentFitter _namePlate;
    engine::Ref<engine::Text> _storyText;
    std::vector<engine::Ref<engine::Button>> _choiceButtons;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::RectTransform> _dialogContainer;
    std::string _continueSprite;
    std::string _finishSprite;
    engine::AssetRef<engine::narrative::StoryAsset> _loadGlobalsJSON;

    engine::Ref<DialogGiver> _dialogGiver;
    std::unique_ptr<engine::narrative::Story> _story;
    std::optional<DialogueVariables> _dialogueVariables;
    engine::Ref<GameTimer> _gameTimer;
    engine::Ref<TriviaQuestion> _triviaQuestion;
    std::vector<std::string> _laughingTargets;
    engine::Routine _refresh;
    bool _typing = false;
    bool _missingViewLogged = false;
};

}  // namespace game
