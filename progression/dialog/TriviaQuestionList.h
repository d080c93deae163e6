#pragma once

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "progression/dialog/TriviaQuestion.h"

#include <vector>

namespace game {

/// The questions of a trivia giver.
class TriviaQuestionList : public engine::Asset {
public:
    std::vector<engine::AssetRef<TriviaQuestion>> Questions;

    /// A random question not yet asked, or none when every one has been (or there are none).
    TriviaQuestion* GetQuestion() const;
    /// Every question counts as not asked again.
    void ResetQuestions();

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("Questions", Questions);
    }
};

}  // namespace game
