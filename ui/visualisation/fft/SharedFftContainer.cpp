/*
 * Drives the spectrum's settings from one table, whose rows give a label, the item texts, the item
 * shown first and the parameter behind them. The constructor fills the controls from the rows,
 * gives each drop-down a handler that calls applySetting, and only then attaches the parameters.
 * applySetting reads the drop-downs back and hands the analyzer a transform order, a window type,
 * a time or a coefficient. Rows, Setting values and time tables are matched by position alone, so
 * they have to change together.
 */
#include "ui/visualisation/fft/SharedFftContainer.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"

namespace
{
struct FftSettingRow
{
    const char* labelKey;
    juce::StringArray items;
    int initialIndex;
    const char* parameterId;
};

const std::array<FftSettingRow, SharedFftContainer::numSettings>& fftSettingRows()
{
    // In the order of Setting, since an index is cast straight to it: row 2 has to be averaging.
    static const std::array<FftSettingRow, SharedFftContainer::numSettings> rows { {
        { "spectrogram_setting_fft_size", { "1024", "2048", "4096", "8192", "16384" }, 0, "fft_size" },
        { "spectrogram_setting_window", { "Rectangular", "Triangular", "Hann", "Hamming", "Blackman", "Blackman-Harris", "Flat Top", "Kaiser" }, 2, "window_type" },
        { "spectrogram_setting_average", { "0.02", "0.1", "0.2", "0.3", "0.5", "0.7", "0.9", "1.0" }, 0, "fft_averaging" },
        { "spectrogram_setting_attack", { "1ms", "10ms", "20ms", "30ms", "40ms", "50ms", "75ms", "100ms" }, 0, "fft_attack" },
        { "spectrogram_setting_release", { "10ms", "50ms", "100ms", "150ms", "200ms", "250ms", "300ms", "350ms", "400ms", "450ms", "500ms" }, 0, "fft_release" },
    } };
    return rows;
}

// Seconds, one per item of the matching row: the attack item 75ms has id 7 and reads attackTaus[6]
// = 0.075.
constexpr float averagingTaus[] { 0.02f, 0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f };
constexpr float attackTaus[] { 0.001f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.075f, 0.1f };
constexpr float releaseTaus[] { 0.01f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f };

template <size_t N>
float tauFor (const float (&table)[N], int itemId, float fallback)
{
    // Item ids start at 1; 0, which a box with nothing selected reports, and ids past the table
    // give the fallback.
    return itemId >= 1 && itemId <= (int) N ? table[itemId - 1] : fallback;
}

// The share of an exponential approach with time constant tau that is covered in 1/60 s: 0.1 s
// gives 1 - exp(-1/6), about 0.15, and 0.01 s about 0.81. tau has to be above zero.
float coefficientFor (float tau) { return 1.0f - std::exp (-1.0f / (60.0f * tau)); }
} // namespace

SharedFftContainer::SharedFftContainer (juce::AudioProcessorValueTreeState& state)
    : apvts (state), spectrum (&state)
{
    for (const auto& row : fftSettingRows())
        addSettingRow (row.parameterId);

    spectrum.setEnabled (true);
    addAndMakeVisible (spectrum);
    setupSettingsOverlay();
    // The initial items were selected without notification, so each setting is applied once by
    // hand.
    for (int i = 0; i < numSettings; ++i)
        applySetting ((Setting) i);
    refreshThemeColours();
}

SharedFftContainer::~SharedFftContainer()
{
    // The attachments go while the combo boxes they were given still exist.
    for (int i = numSettings; --i >= 0;)
        attachments[(size_t) i].reset();
}

void SharedFftContainer::setupSettingsOverlay()
{
    auto& locale = LocaleManager::getInstance();
    // The handlers hold this weakly, so one that runs after the container is gone does nothing.
    juce::WeakReference<SharedFftContainer> weak (this);

    createSettingsButtons();
    setSettingsTooltips (locale.getString ("fft_settings_tooltip"), locale.getString ("fft_close_settings_tooltip"));

    for (int i = 0; i < numSettings; ++i)
    {
        const auto& row = fftSettingRows()[(size_t) i];
        configureSettingsLabel (*labels[(size_t) i], locale.getString (row.labelKey), 11.0f);
        auto& dropDown = *dropDowns[(size_t) i];
        addAndMakeVisible (dropDown);
        dropDown.setItems (row.items);
        dropDown.setFontHeight (12.0f);
        dropDown.setSelectedItemIndex (row.initialIndex, juce::dontSendNotification);
        dropDown.syncComboThemeColours();
        dropDown.scheduleAsyncComboThemeSync();
        const auto setting = (Setting) i;
        dropDown.getComboBox().onChange = [weak, setting]
        {
            if (weak != nullptr)
                weak->applySetting (setting);
        };
    }
    // A loop of its own, because applying the size also reads the window box: all boxes are filled
    // and have handlers before an attachment can change one. A setting whose parameter the tree
    // lacks still works, without an attachment.
    for (int i = 0; i < numSettings; ++i)
        if (apvts.getParameter (fftSettingRows()[(size_t) i].parameterId) != nullptr)
            attachments[(size_t) i] = std::make_unique<RelayedComboBoxAttachment> (
                apvts, fftSettingRows()[(size_t) i].parameterId, dropDowns[(size_t) i]->getComboBox());
    setSettingsOverlayVisible (false);
}

float SharedFftContainer::timeForItem (Setting s, int itemId)
{
    if (s == averagingSetting)
        return tauFor (averagingTaus, itemId, 0.1f);
    if (s == attackSetting)
        return tauFor (attackTaus, itemId, 0.01f);
    return tauFor (releaseTaus, itemId, 0.05f);
}

void SharedFftContainer::applySetting (Setting s)
{
    auto& analyzer = spectrum.getAnalyzer();
    const auto id = dropDowns[(size_t) s]->getComboBox().getSelectedId();
    const auto windowId = dropDowns[windowSetting]->getComboBox().getSelectedId();
    // Needed for a size change too, as reconfigure takes both. Ids 1..8 become 0..7; any other id
    // gives 2, the position of Hann.
    const auto windowType = windowId >= 1 && windowId <= 8 ? windowId - 1 : 2;
    switch (s)
    {
        case fftSizeSetting:
        {
            const auto text = dropDowns[fftSizeSetting]->getComboBox().getText();
            const auto n = text.getIntValue();
            if (n <= 0)
                return;
            // The sizes offered are powers of two, so the logarithm is whole: 4096 gives 12. An
            // unchanged order spares the reconfigure.
            const auto order = (int) std::log2 ((double) n);
            if (order == analyzer.getOrder())
                return;
            const std::lock_guard<std::recursive_mutex> guard (analyzer.getLock());
            analyzer.reconfigure (order, windowType);
            // Larger transforms bring new frames less often: no need to repaint at 60 Hz.
            spectrum.setRepaintRateHz (n <= 2048 ? 60 : (n == 4096 ? 24 : 12));
            return;
        }
        case windowSetting:
            analyzer.setWindowType (windowType);
            return;
        case averagingSetting:
            analyzer.setAveragingTime (timeForItem (s, id));
            return;
        case attackSetting:
            analyzer.setAttackCoefficient (coefficientFor (timeForItem (s, id)));
            return;
        case releaseSetting:
            analyzer.setReleaseCoefficient (coefficientFor (timeForItem (s, id)));
            return;
        case numSettings:
            return;
    }
}

void SharedFftContainer::resized()
{
    const auto w = getWidth(), h = getHeight();
    spectrum.setBounds (0, 0, w, h);
    auto nearest = [] (double x) { return (int) std::nearbyint (x); };

    // 1.0 at 340 x 250, with the tighter side deciding: 680 x 375 gives min(1.5, 2.0) = 1.5. The
    // sizes below have their own limits, so there a is 28 and not 33.
    const auto s = juce::jlimit (0.8, 1.5, std::min ((double) h / 250.0, (double) w / 340.0));
    const auto a = juce::jlimit (20, 28, nearest (22 * s));
    const auto b = juce::jlimit (24, 30, nearest (28.0 * a / 22.0));
    const auto m = juce::jlimit (8, 12, nearest (8 * s));
    const auto t = juce::jlimit (6, 10, nearest (6 * s));
    placeSettingsButton (t, a, b, m);

    const auto areaW = std::max (w - 16, 0);
    const auto maxW = std::max (0, std::min (areaW, 416) - 16);
    // Keeps the lower limit from passing the upper one in a narrow view: at w = 100 both are 68.
    const auto minW = std::min (maxW, 240);
    const auto column = std::min (areaW, juce::jlimit (minW, maxW, nearest (0.55 * areaW)));
    // The card ends 16 short of the right edge: at w = 680 the column is 365 wide and the card
    // spans 315 to 664.
    const juce::Rectangle<int> card (w - column, 16, std::max (0, column - 16), std::max (0, h - 32));
    placeBackdropCards (card);

    auto content = card.reduced (12);
    content.setSize (std::max (0, content.getWidth()), std::max (0, content.getHeight()));
    closeSettingsButton->setBounds (content.getRight() - 24, content.getY(), 24, 24);
    content.removeFromTop (std::min (content.getHeight(), 32));
    // Three columns with two gaps of 10: a content width of 325 gives 101 each, at offsets 0, 111
    // and 222.
    const auto q = (content.getWidth() - 20) / 3;
    std::array<juce::Rectangle<int>, 3> columns;
    {
        auto rest = content;
        for (auto& c : columns)
        {
            c = rest.removeFromLeft (std::min (rest.getWidth(), q));
            rest.removeFromLeft (std::min (rest.getWidth(), 10));
        }
    }
    auto rows = content;
    // 46 is the label's 18 plus the drop-down's 28; in a short card the rows shrink to the height
    // that is left.
    const auto row1 = rows.removeFromTop (std::min (rows.getHeight(), 46));
    rows.removeFromTop (std::min (rows.getHeight(), 10));
    const auto row2 = rows.removeFromTop (std::min (rows.getHeight(), 46));
    auto place = [this] (Setting setting, juce::Rectangle<int> col, juce::Rectangle<int> row)
    {
        auto cell = juce::Rectangle<int> (col.getX(), row.getY(), col.getWidth(), row.getHeight());
        labels[(size_t) setting]->setBounds (cell.removeFromTop (std::min (cell.getHeight(), 18)));
        dropDowns[(size_t) setting]->setBounds (cell.removeFromTop (std::min (cell.getHeight(), 28)));
    };
    place (fftSizeSetting, columns[0], row1);
    place (windowSetting, columns[1], row1);
    place (averagingSetting, columns[2], row1);
    place (attackSetting, columns[0], row2);
    place (releaseSetting, columns[1], row2);
    bringSettingsToFront();
}

void SharedFftContainer::refreshThemeColours()
{
    refreshSettingsColours();
    spectrum.refreshThemeColours();
    repaint();
}
