#pragma once

#include "engine/content/Asset.h"

#include <array>
#include <string>

namespace game {

/// One trivia question: its text, the correct answer and three wrong ones. Whether it has been
/// asked lives on the asset for the rest of the run and is never saved.
class TriviaQuestion : public engine::Asset {
public:
    static constexpr size_t kWrongAnswers = 3;

    std::string Question;
    std::string CorrectAnswer;
    std::array<std::string, kWrongAnswers> WrongAnswers{};

    bool Seen() const { return _seen; }
    /// Asked through to the end of a conversation.
    void Played() { _seen = true; }
    void Reset() { _seen = false; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("Question", Question);
        f("CorrectAnswer", CorrectAnswer);
        f("WrongAnswers", WrongAnswers);
    }

private:
    bool _seen = false;
};

}  // namespace game
