#include "ui/dialogs/CardClose.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

// A card leaves its parent at once and its answer comes after the click that gave it, even when the owner
// destroyed the card in between (the answer is the owner's, not the card's).
TEST (CardClose, TheCardLeavesAtOnceAndItsAnswerComesLaterEvenWhenTheCardIsGone)
{
    juce::Component layer;
    auto card = std::make_unique<juce::Component>();
    layer.addAndMakeVisible (*card);
    int answers = 0;

    CardClose::withAnswer (*card, [&answers] { ++answers; });
    EXPECT_EQ (card->getParentComponent(), nullptr);
    EXPECT_EQ (answers, 0);

    card.reset();
    brisolan::test::pumpQueue();
    EXPECT_EQ (answers, 1);
}
