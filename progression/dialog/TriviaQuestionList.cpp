/*
 * Picks a random unseen question in one pass and can mark all of them unseen again. Picking does
 * not mark a question as seen.
 */
#include "progression/dialog/TriviaQuestionList.h"

#include "engine/serialization/Register.h"
#include "engine/util/Random.h"

#include <algorithm>
#include <utility>

namespace game {

ENGINE_ASSET(TriviaQuestionList);

TriviaQuestion* TriviaQuestionList::GetQuestion() const {
    // A fresh random key for each unseen question; the lowest key wins.
    TriviaQuestion* best = nullptr;
    float bestKey = 2.0f;
    for (const auto& ref : Questions) {
        TriviaQuestion* question = ref.Get();
        if (!question || question->Seen()) continue;
        const float key = engine::Random::Value();
        // With keys 0.7, 0.2 and 0.5 the second question wins.
        if (!best || key < bestKey) {
            best = question;
            bestKey = key;
        }
    }
    return best;
}

void TriviaQuestionList::ResetQuestions() {
    for (const auto& ref : Questions) {
        if (TriviaQuestion* question = ref.Get()) question->Reset();
    }
}

}  // namespace game
