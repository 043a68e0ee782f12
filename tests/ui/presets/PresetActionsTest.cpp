#include "PresetBrowserTestSupport.h"

#include "presets/library/PresetTracking.h"
#include "support/FileSizeLimit.h"
#include "support/GlyphRecorder.h"
#include "ui/locale/LocaleStrings.h"

#include <cstring>

// SAVE, RESAVE, DELETE and the Reset row as the user meets them: what each may act on, and what its notice
// says when the disk refuses, in the user's words and with the system's reason.

namespace
{
using namespace browser_test;
using Kind = PresetPanel::TableRow::Kind;

class PresetActionsTest : public BrowserFixture
{
protected:
    juce::File writePreset (const juce::String& group, bool factory, const juce::String& name)
    {
        const auto folder = locations.limiter.getDirectoryForGroup (group, factory);
        folder.createDirectory();
        juce::XmlElement root ("Parameters");
        root.setAttribute ("name", name);
        root.setAttribute ("category", group);
        root.setAttribute ("preset_uuid", juce::Uuid().toDashedString());
        root.setAttribute ("version", 1);
        const auto file = folder.getChildFile (name + ".xml");
        root.writeTo (file);
        return file;
    }

    void refresh()
    {
        panel->refreshPresetList();
        pumpMessages();
    }

    int rowOfKind (Kind kind) const
    {
        const auto& rows = panel->getRows (3);
        const auto found = std::find_if (rows.begin(), rows.end(), [kind] (const auto& row) { return row.kind == kind; });
        return found == rows.end() ? -1 : (int) std::distance (rows.begin(), found);
    }

    juce::String noticeMessage() const
    {
        return panel->getNoticeDialog() != nullptr ? panel->getNoticeDialog()->getMessage() : juce::String ("<no notice>");
    }

    juce::String noticeTitle() const
    {
        return panel->getNoticeDialog() != nullptr ? panel->getNoticeDialog()->getTitle() : juce::String ("<no notice>");
    }

    // Makes the saved user preset the current one, as a double-click does.
    void load (const juce::String& name)
    {
        const auto row = rowOf (name);
        ASSERT_GE (row, 0) << name;
        doubleClickRow (3, row);
        panel->show();
        pumpMessages();
    }

    void useLanguage (const char* code, int index)
    {
        LocaleStrings::setLanguageForAllParams (tree(), index);
        LocaleManager::getInstance().loadLocale (code);
        panel->localeChanged();
        pumpMessages();
    }

    void TearDown() override
    {
        useLanguage ("en", 0);
        BrowserFixture::TearDown();
    }
};
} // namespace

// DELETE is offered only for a user preset; a factory preset and the Reset row are refused by name when
// asked anyway (a key press, an old selection).
TEST_F (PresetActionsTest, DeleteActsOnlyOnUserPresetsAndARefusalNamesWhatWasChosen)
{
    writePreset ("FULL_STATE", true, "Stock Glue");
    writePreset ("FULL_STATE", false, "Mine");
    refresh();

    struct Case
    {
        const char* what;
        std::function<int()> row;
        bool deletable;
        const char* refusalEndsWith;   // nullptr: asks to confirm
    };
    const std::vector<Case> cases {
        { "the Reset row", [this] { return rowOfKind (Kind::Reset); }, false, "Preset: Restore Factory Defaults" },
        { "a factory preset", [this] { return rowOf ("Stock Glue"); }, false, "Preset: Stock Glue" },
        { "a user preset", [this] { return rowOf ("Mine"); }, true, nullptr },
    };

    for (const auto& c : cases)
    {
        const auto row = c.row();
        ASSERT_GE (row, 0) << c.what;
        clickRow (3, row);
        EXPECT_EQ (panel->getDeleteButton().isEnabled(), c.deletable) << c.what;

        panel->deletePreset (row);
        pumpMessages();

        if (c.refusalEndsWith == nullptr)
        {
            EXPECT_NE (panel->getDeleteDialog(), nullptr) << c.what;
            EXPECT_EQ (panel->getNoticeDialog(), nullptr) << c.what;
            press (panel->getDeleteDialog()->getCancelButton());
            continue;
        }

        EXPECT_EQ (noticeTitle(), "Cannot Delete Factory Preset") << c.what;
        EXPECT_TRUE (noticeMessage().endsWith (c.refusalEndsWith)) << c.what << ": " << noticeMessage();
        EXPECT_EQ (panel->getDeleteDialog(), nullptr) << c.what;
        press (panel->getNoticeDialog()->getOkButton());
    }

    // With nothing selected there is nothing to delete.
    panel->setSelectedPresetRow (-1);
    EXPECT_FALSE (panel->getDeleteButton().isEnabled());
}

// The deleted preset was the loaded one: no preset is current any more, so the top bar names none.
TEST_F (PresetActionsTest, DeletingTheLoadedPresetLeavesNoCurrentPreset)
{
    const auto file = writePreset ("FULL_STATE", false, "Mine");
    writePreset ("FULL_STATE", false, "Other");
    refresh();
    load ("Mine");
    ASSERT_EQ (property ("currentPresetFilePath").toString(), file.getFullPathName());

    clickRow (3, rowOf ("Mine"));
    press (panel->getDeleteButton());
    ASSERT_NE (panel->getDeleteDialog(), nullptr);
    press (panel->getDeleteDialog()->getDeleteButton());
    pumpMessages();

    EXPECT_FALSE (file.exists());
    EXPECT_EQ (property ("currentPresetName").toString(), "");
    EXPECT_EQ (property ("currentPresetCategory").toString(), "");
    EXPECT_FALSE (tree().state.hasProperty ("currentPresetFilePath"));
    EXPECT_FALSE (panel->getDeleteButton().isEnabled());
}

// On a disk with no room the preset's file goes but its record in the deletion log cannot be written: the
// user is told so, with the system's reason, where they deleted it. The file size limit is set around the one
// confirmation, as for the other full-disk cases of the browser (a forked child cannot run the card's window).
TEST_F (PresetActionsTest, ADeletionWhoseRecordCannotBeWrittenSaysSo)
{
    const auto file = writePreset ("FULL_STATE", false, "Mine");
    refresh();
    clickRow (3, rowOf ("Mine"));
    press (panel->getDeleteButton());
    ASSERT_NE (panel->getDeleteDialog(), nullptr);

    enum Answer { told = 0, noNotice, wrongNotice };
    const auto answer = [this]
    {
        const brisolan::test::ScopedFileSizeLimit noRoom (0);
        const auto confirm = panel->getDeleteDialog()->onConfirmCallback;   // the card goes inside its own callback
        confirm();
        if (panel->getNoticeDialog() == nullptr)
            return (int) noNotice;
        const auto message = noticeMessage();
        const auto right = noticeTitle() == "Deletion Not Recorded" && message.contains ("Mine") && message.contains (std::strerror (EFBIG));
        return (int) (right ? told : wrongNotice);
    }();

    EXPECT_EQ (answer, told) << "1: no notice (the deletion is taken as done), 2: a notice without the reason";
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (locations.deletionLog().existsAsFile());
}

// SAVE and RESAVE on a disk with no room say that the write failed, and why: the file and the system's reason.
TEST_F (PresetActionsTest, AFailedSaveOrResaveGivesTheSystemsReason)
{
    writePreset ("FULL_STATE", false, "Mine");
    refresh();
    const auto mine = panel->getRows (3)[(size_t) rowOf ("Mine")].info;

    struct Case
    {
        const char* what;
        std::function<void()> act;
        const char* title;
    };
    const std::vector<Case> cases {
        { "save", [this] { panel->performSavePreset ("Fresh", "FULL_STATE", {}, true); }, "Save Error" },
        { "resave", [this, mine] { panel->performResave (mine); }, "Resave Error" },
    };

    for (const auto& c : cases)
    {
        {
            const brisolan::test::ScopedFileSizeLimit noRoom (0);
            c.act();
        }
        pumpMessages();
        EXPECT_EQ (noticeTitle(), c.title) << c.what;
        EXPECT_TRUE (noticeMessage().startsWith ("Failed to write preset file.")) << c.what << ": " << noticeMessage();
        EXPECT_TRUE (noticeMessage().contains (std::strerror (EFBIG))) << c.what << ": " << noticeMessage();
        EXPECT_TRUE (noticeMessage().contains (userFolder ("FULL_STATE").getFullPathName())) << c.what << ": " << noticeMessage();
        press (panel->getNoticeDialog()->getOkButton());
    }
}

// The notices are built from whole sentences of the locale, so a translation puts the name where its
// language wants it.
TEST_F (PresetActionsTest, NoticesPutTheNameWhereTheLanguageWantsIt)
{
    useLanguage ("jp", 2);
    EXPECT_EQ (PresetActions::savedMessage (PresetSaver::Kind::graphs, "Mine", 0),
               LocaleManager::getInstance().getString ("presetpanel_saved_graphs").replace ("{name}", "Mine"));
    useLanguage ("en", 0);

    struct Case
    {
        juce::String message, expected;
    };
    const Case cases[] = {
        { PresetActions::savedMessage (PresetSaver::Kind::fullState, "Mine", 12), "Full state preset 'Mine' saved successfully\n(12 parameters)" },
        { PresetActions::savedMessage (PresetSaver::Kind::parameterGroup, "Mine", 3), "Preset 'Mine' saved successfully\n(3 parameters)" },
        { PresetActions::savedMessage (PresetSaver::Kind::color, "Mine", 0), "Preset 'Mine' saved successfully" },
        { PresetActions::savedMessage (PresetSaver::Kind::graphs, "Mine", 0), "Graph layout preset 'Mine' saved successfully" },
        { PresetActions::resavedMessage (PresetResave::Kind::fullState, "Mine", 4), "'Mine' saved locally (v4)" },
        { PresetActions::resavedMessage (PresetResave::Kind::parameterGroup, "Mine", 4), "'Mine' saved locally" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.message, c.expected);
}

// The save form starts on the type of what the browser shows, with its limiter column, names the types as the
// rest of the product does, in the language shown, and says what SAVE waits for while no type is chosen.
TEST_F (PresetActionsTest, TheSaveFormStartsOnTheBrowsedTypeAndNamesTypesAsTheProductDoes)
{
    struct Case
    {
        int table, row;   // the click that chooses what the browser shows; table 0: none
        int typeId;
        bool limiter1;
    };
    const Case cases[] = {
        { 0, 0, 2, true },    // the browser opens on the limiter's full state
        { 2, 3, 5, true },    // Simple Pass 1
        { 2, 4, 5, false },   // Simple Pass 2
    };

    for (const auto& c : cases)
    {
        if (c.table != 0)
            panel->cellClickedForTable (c.table, c.row);
        press (panel->getSaveButton());
        auto* form = panel->getSaveDialog();
        ASSERT_NE (form, nullptr);
        EXPECT_EQ (form->typeComboBox.getSelectedId(), c.typeId) << panel->getSelectedSubcategory();
        EXPECT_EQ (form->limiterColumnToggle.getToggleState(), c.limiter1) << panel->getSelectedSubcategory();
        EXPECT_TRUE (form->saveButton.isEnabled()) << panel->getSelectedSubcategory();
        press (form->cancelButton);
    }

    // A form no browser chose a type for.
    CustomPresetSaveDialog bare ("Save Preset");
    EXPECT_FALSE (bare.saveButton.isEnabled());
    EXPECT_EQ (bare.saveButton.getTooltip(), "Choose a preset type");
    EXPECT_EQ (bare.typeComboBox.getTextWhenNothingSelected(), "Choose a preset type");

    struct Name
    {
        int typeId;
        const char* english;
        const char* german;
    };
    const Name names[] = {
        { 1, "--- LIMITER ---", "--- LIMITER ---" },
        { 2, "LIMITER FULL STATE", "LIMITER-GESAMTZUSTAND" },
        { 4, "IXEN PASS 1", "IXEN PASS 1" },
        { 5, "SIMPLE", "EINFACH" },
        { 10, "SOFT SAFETY LEGACY", "SANFTER SCHUTZ, KLASSISCH" },
        { 11, "SAFETY COLUMN", "SCHUTZ-SPALTE" },
        { 13, "THRESHOLD X DRIVE CURVE", "KURVE SCHWELLE X DRIVE" },
        { 150, "--- GRAPHS ---", "--- GRAFIKEN ---" },
        { 161, "COLOR THEME", "FARBSCHEMA" },
    };

    press (panel->getSaveButton());
    auto* form = panel->getSaveDialog();
    ASSERT_NE (form, nullptr);

    for (const auto& n : names)
        EXPECT_EQ (form->typeText (n.typeId), n.english);

    useLanguage ("de", 4);
    for (const auto& n : names)
        EXPECT_EQ (form->typeText (n.typeId), n.german);
}

// Whether a preset is a factory or a user one reads in the language shown, as the table paints it.
TEST_F (PresetActionsTest, ThePresetTablesSourceColumnIsInTheLanguageShown)
{
    writePreset ("FULL_STATE", true, "Stock");
    writePreset ("FULL_STATE", false, "Mine");
    refresh();
    ASSERT_GE (rowOf ("Stock"), 0);
    ASSERT_GE (rowOf ("Mine"), 0);

    const struct { const char* code; const char* factory; const char* user; } languages[] = {
        { "en", "Factory", "User" }, { "ru", "Заводской", "Пользовательский" }, { "jp", "ファクトリー", "ユーザー" }, { "pt", "Fábrica", "Usuário" },
        { "de", "Werk", "Benutzer" }, { "es", "Fábrica", "Usuario" },       { "fr", "Usine", "Utilisateur" },
    };

    for (int index = 0; index < (int) std::size (languages); ++index)
    {
        const auto& language = languages[index];
        useLanguage (language.code, index);
        const auto painted = brisolan::test::paintedTexts (panel->getTable (3));
        EXPECT_TRUE (painted.contains (juce::CharPointer_UTF8 (language.factory))) << language.code << ": " << painted.joinIntoString (" | ");
        EXPECT_TRUE (painted.contains (juce::CharPointer_UTF8 (language.user))) << language.code << ": " << painted.joinIntoString (" | ");
    }
}

// The colour theme is named alike by the colour panel's title, the category menu and the save form.
TEST_F (PresetActionsTest, TheColourThemeHasOneNameInEveryLanguage)
{
    const char* const codes[] = { "en", "ru", "jp", "pt", "de", "es", "fr" };

    for (int index = 0; index < (int) std::size (codes); ++index)
    {
        useLanguage (codes[index], index);
        const auto title = LocaleManager::getInstance().getString ("colorpanel_title");
        EXPECT_EQ (LocaleManager::getInstance().getString ("presetcategory_color"), title) << codes[index];
        EXPECT_EQ (panel->getDisplayNameForParameterGroup ("COLOR"), title) << codes[index];
    }
}

// The browser's fixed rows read in the language shown; the pass tables name an empty category once.
TEST_F (PresetActionsTest, TheBrowsersFixedRowsAreInTheLanguageShown)
{
    struct Case
    {
        const char* id;
        const char* russian;
    };
    const Case cases[] = {
        { "LIMITER", "ЛИМИТЕР" }, { "GRAPHS", "ГРАФИКИ" }, { "COLOR", "ЦВЕТ" }, { "LIMITER PASS 1", "ЛИМИТЕР, ПРОХОД 1" }, { "LIMITER PASS 2", "ЛИМИТЕР, ПРОХОД 2" },
    };

    useLanguage ("ru", 1);
    for (const auto& c : cases)
        EXPECT_EQ (PresetTableModel::rowIdText (c.id), juce::String (juce::CharPointer_UTF8 (c.russian))) << c.id;
    EXPECT_EQ (PresetTableModel::rowIdText ("Reset"), juce::String (juce::CharPointer_UTF8 ("Сбросить")));

    const auto& pass1 = panel->getRows (4);
    const auto empty = std::find_if (pass1.begin(), pass1.end(), [] (const auto& r) { return r.kind == Kind::Preset && r.info.name.startsWithChar ('['); });
    ASSERT_NE (empty, pass1.end());
    auto* model = dynamic_cast<PresetTableModel*> (panel->getTable (4).getTableListBox()->getModel());
    ASSERT_NE (model, nullptr);
    EXPECT_EQ (model->nameCellText ((int) std::distance (pass1.begin(), empty)),
               LocaleManager::getInstance().getString ("presetpanel_no_presets_available"));
    EXPECT_FALSE (empty->info.name.contains ("_")) << "the placeholder names its category as the user reads it: " << empty->info.name;
}
