#pragma once

#include "ui/controls/ControlPanelLayout.h"
#include "ui/controls/ControlPanelRows.h"
#include "ui/controls/ControlScrollView.h"
#include "ui/controls/MultiColumnDividerComponent.h"
#include "ui/controls/SidechainTypeEnum.h"
#include "ui/locale/LocaleListener.h"
#include "ui/parameters/EditGesture.h"
#include "ui/parameters/ParameterChangeRelay.h"
#include "ui/parameters/ParameterSliderAttachment.h"
#include "ui/parameters/RelayedButtonAttachment.h"
#include "ui/parameters/RelayedComboBoxAttachment.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "ui/widgets/ButtonLabelContainer.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/InnerColumnComponent.h"
#include "ui/widgets/LabelComponent.h"
#include "ui/widgets/RoundedDropDownContainer.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The limiter's control surface: up to six column slots of knobs, toggles, pills and drop-downs bound to
// the limiter parameters (global, pass 1 and pass 2 in the chosen limiter types, multiband and tone, soft
// output, hard safety) under three header drop-downs, scrolled inside a bordered card. Dependent controls
// are enabled and dimmed from the parameter state; dragging the right edge picks the width of the limiter
// area. Everything but the parameter listener runs on the message thread.
class ControlPanel : public RoundedPanelBase,
                     public Theme::ThemeRefreshable,
                     private juce::Button::Listener,
                     private juce::ComboBox::Listener,
                     private LocaleListener
{
public:
    using ColumnId = ControlPanelRows::ColumnId;

    static constexpr int numColumns = 13;
    static ColumnId pass1Column (int type) noexcept { return (ColumnId) ((int) ColumnId::pass1IxenPass1 + type); }
    static ColumnId pass2Column (int type) noexcept { return (ColumnId) ((int) ColumnId::pass2IxenPass1 + type); }

    explicit ControlPanel (juce::AudioProcessorValueTreeState& state);
    ~ControlPanel() override;

    // Set by the owner. The DRIVE and TEST pills call these with the pills' states (also when their
    // parameters change elsewhere); the background handler gets "bgAnimationPaused" at once and on every change.
    std::function<void (bool open)> onDrivePanelChanged;
    std::function<void (bool visible)> onTestPanelChanged;
    void setBackgroundAnimationHandler (std::function<void (bool paused)> handler);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void resized() override;

    void localeChanged() override;
    void refreshThemeColours() override;

    DynamicColumnLayout calculateDynamicColumnLayout() const;
    void updateColumnVisibilityFromVTS (bool requireParent);
    void updateColumn1Content (int type);
    void updateColumn3Content (int type);
    void updateColumn4Content (int algorithm);

    using EnableSwitch = ControlPanelRows::EnableSwitch;

    // Dims every row whose switch is off, from the parameters as they stand; a change of a switch's parameter
    // applies them again.
    void applyEnableRules();
    bool isSwitchOn (EnableSwitch) const;

    // Lookups by row id (the bound parameter's identifier for knobs and toggles, the component name for
    // other rows); null when the column holds no such row.
    InnerColumnComponent* getColumn (ColumnId) const noexcept;
    RotaryKnobContainer* findKnob (ColumnId, const juce::String& rowId) const;
    ToggleButtonContainer* findToggle (ColumnId, const juce::String& rowId) const;
    juce::Component* findCustomRow (ColumnId, const juce::String& rowId) const;

    RoundedDropDownContainer* getLimiter1TypeDropdown() const noexcept { return limiter1TypeDropdown.get(); }
    RoundedDropDownContainer* getLimiter2TypeDropdown() const noexcept { return limiter2TypeDropdown.get(); }
    RoundedDropDownContainer* getSoftSafetyTypeDropdown() const noexcept { return softSafetyTypeDropdown.get(); }
    ButtonLabelContainer* getPeakDetectButton() const noexcept { return peakDetectButton.get(); }
    ButtonLabelContainer* getMultiButton() const noexcept { return multiButton.get(); }
    ButtonLabelContainer* getDrivePanelButton() const noexcept { return drivePanelButton.get(); }
    ButtonLabelContainer* getTestPanelButton() const noexcept { return testPanelButton.get(); }
    ControlScrollView& getScrollView() noexcept { return scrollView; }

    // Starts the scroll hint when the columns are wider than the view and no hint runs.
    void startScrollHint();

private:
    void applyLocale();
    struct RowRef
    {
        ColumnId column;
        juce::String id;
        RotaryKnobContainer* knob = nullptr;
        ToggleButtonContainer* toggle = nullptr;
    };

    std::unique_ptr<InnerColumnComponent>& columnHolder (ColumnId) noexcept;
    void buildHeaderAndGlobalColumn();
    void buildMultibandColumn();
    void buildSoftColumns();
    void buildHardSafetyColumn();
    void buildTypeColumns();
    void addRows (ColumnId);
    RotaryKnobContainer* addKnob (ColumnId, const juce::String& id, const juce::String& title, const juce::String& suffix, int decimals);
    ToggleButtonContainer* addToggle (ColumnId, const juce::String& id, const juce::String& title, int placement, bool panelListens);
    std::unique_ptr<ButtonLabelContainer> makePill (const juce::String& caption, const juce::String& pillText, const juce::String& name,
                                                    const juce::String& offText, const juce::String& onText, float textHeight,
                                                    const juce::String& parameterId);
    std::unique_ptr<LabelComponent> makeHeading (const juce::String& text, const juce::String& rowId);
    std::unique_ptr<RoundedDropDownContainer> makeTypeDropdown (const juce::String& parameterId);
    void attachCombo (std::unique_ptr<RelayedComboBoxAttachment>& attachment,
                      RoundedDropDownContainer* dropdown, const juce::String& parameterId);
    void refillDropdown (RoundedDropDownContainer* dropdown, const juce::StringArray& items,
                         std::unique_ptr<RelayedComboBoxAttachment>& attachment, const juce::String& parameterId);
    void applyOrderLists();
    void setOrderList (ColumnId, std::vector<juce::String> first, std::vector<juce::String> second = {});

    void handleParameterChange (const juce::String& parameterId, float newValue);
    void postToPanel (std::function<void (ControlPanel&)> work);
    void postRelayout();
    bool parameterExists (const juce::String& id) const;
    bool isParameterOn (const juce::String& id) const;
    int parameterIndex (const juce::String& id) const;

    void dragScroll (const juce::MouseEvent&);
    // The height of the columns the panel scrolls over (without the header).
    int contentHeight() const;

    void updateWidthFromDrag (const juce::MouseEvent&);
    ControlPanelLayout::Shown shownSlots() const;

    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    juce::Colour headingColour() const;
    void refreshTexts();

    AppDesLookAndFeel panelLookAndFeel;
    bool dragging = false;
    bool resizingWidth = false;
    bool refreshingTexts = false;
    juce::Point<int> dragStartPosition;
    juce::AudioProcessorValueTreeState& valueTreeState;
    ControlScrollView scrollView;
    // Holds the header and the columns, at the panel's origin, and clips them off the bars' strips.
    juce::Component contentArea;
    bool overResizeEdge = false;
    int widthAtDragStart = 0;
    EditGesture widthGesture;

    std::array<std::unique_ptr<InnerColumnComponent>, 4> pass1Columns;
    std::unique_ptr<InnerColumnComponent> multibandColumn;
    std::array<std::unique_ptr<InnerColumnComponent>, 4> pass2Columns;
    std::unique_ptr<InnerColumnComponent> softLegacyColumn;
    std::unique_ptr<InnerColumnComponent> softMvp2Column;
    std::unique_ptr<InnerColumnComponent> hardSafetyColumn;
    std::unique_ptr<InnerColumnComponent> globalColumn;

    std::unique_ptr<RoundedDropDownContainer> limiter1TypeDropdown;
    std::unique_ptr<RoundedDropDownContainer> limiter2TypeDropdown;
    std::unique_ptr<RoundedDropDownContainer> softSafetyTypeDropdown;
    std::unique_ptr<ButtonLabelContainer> peakDetectButton;
    std::unique_ptr<ButtonLabelContainer> multiButton;
    std::unique_ptr<ButtonLabelContainer> drivePanelButton;
    std::unique_ptr<ButtonLabelContainer> testPanelButton;
    std::unique_ptr<LabelComponent> globalLabel;
    std::unique_ptr<LabelComponent> multibandLabel;
    std::array<std::unique_ptr<LabelComponent>, 4> pass1TypeLabels;
    std::array<std::unique_ptr<LabelComponent>, 4> pass2TypeLabels;
    std::unique_ptr<RoundedDropDownContainer> methodDropdown;
    std::unique_ptr<MultiColumnDividerComponent> multiColumnDivider;
    std::array<std::unique_ptr<HorizontalButton>, 2> autoEnvModeButtons;
    std::unique_ptr<LabelComponent> legacyLabel;
    std::unique_ptr<LabelComponent> mvp2Label;
    std::unique_ptr<LabelComponent> targetLabel;
    std::unique_ptr<RoundedDropDownContainer> referenceModeDropdown;
    juce::Component mvp2Spacer;
    std::unique_ptr<LabelComponent> hardSafetyLabel;

    std::vector<RowRef> rows;
    std::function<void (bool)> backgroundHandler;

    // Declared after every control, so destroyed before them.
    std::vector<std::unique_ptr<ParameterSliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<RelayedButtonAttachment>> buttonAttachments;
    std::unique_ptr<RelayedComboBoxAttachment> limiter1TypeAttachment;
    std::unique_ptr<RelayedComboBoxAttachment> limiter2TypeAttachment;
    std::unique_ptr<RelayedComboBoxAttachment> softSafetyTypeAttachment;
    std::unique_ptr<RelayedComboBoxAttachment> methodAttachment;
    std::unique_ptr<RelayedComboBoxAttachment> referenceModeAttachment;
    std::unique_ptr<ParameterChangeRelay> parameterRelay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanel)
};
