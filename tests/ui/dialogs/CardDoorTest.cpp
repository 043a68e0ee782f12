#include "ui/dialogs/CardDoor.h"

#include "ui/dialogs/DialogOverlayLayer.h"

#include <gtest/gtest.h>

#include <memory>

struct DoorCase
{
    juce::Rectangle<int> parent;
    juce::Rectangle<int> placed;
};

class CardDoorPlacing : public ::testing::TestWithParam<DoorCase> {};

// A card takes its design size, kept 16 px inside the parent on every side, centred.
TEST_P (CardDoorPlacing, TheCardIsCentredAtItsDesignSizeKeptInsideTheParent)
{
    juce::Component parent, card;
    parent.setBounds (GetParam().parent);
    CardDoor::show (parent, card, 450, 230);
    EXPECT_EQ (card.getParentComponent(), &parent);
    EXPECT_TRUE (card.isVisible());
    EXPECT_EQ (card.getBounds(), GetParam().placed);
}

INSTANTIATE_TEST_SUITE_P (Parents, CardDoorPlacing,
                          ::testing::Values (DoorCase { { 0, 0, 1000, 800 }, { 275, 285, 450, 230 } },
                                             DoorCase { { 0, 0, 400, 200 }, { 16, 16, 368, 168 } },
                                             DoorCase { { 0, 0, 20, 20 }, { 10, 10, 0, 0 } }));

// Over a panel the card holds what is behind it; a dialog layer holds its panel itself and gets nothing more.
TEST (CardDoor, TheCardHoldsThePanelBehindItUnlessItsLayerDoes)
{
    juce::Component panel, control;
    panel.setBounds (0, 0, 600, 400);
    panel.setVisible (true);
    control.setBounds (10, 10, 40, 40);
    panel.addAndMakeVisible (control);
    auto card = std::make_unique<juce::Component>();
    CardDoor::show (panel, *card, 200, 100);
    EXPECT_NE (panel.getComponentAt (20, 20), &control);
    EXPECT_EQ (panel.getComponentAt (300, 200), card.get());

    DialogOverlayLayer layer;
    layer.setBounds (0, 0, 600, 400);
    juce::Component dialog;
    CardDoor::show (layer, dialog, 200, 100);
    EXPECT_EQ (layer.getNumChildComponents(), 1) << "the dialog alone";
    EXPECT_FALSE (dialog.isAlwaysOnTop());
}
