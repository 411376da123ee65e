/*
 * Tests how a ruler set becomes an editable form and back again. They also cover when a form
 * counts as changed, how the monitor width is shown in centimetres or inches, the clamping of
 * spans, which set names are accepted, and the precision samples. SomeSet builds one fixed set.
 * FormFromScale turns it into a form, CommitForm stores the form into a fresh RulerScaleControl,
 * and FormDiffers compares a form with a set field by field.
 */
#include "RulerSettings.h"
#include "ScaleMath.h"

#include <gtest/gtest.h>

using namespace mivo;

namespace {
// Every field here is set away from a default RulerScaleControl, so a form copied from it can be
// compared on each field.
RulerScaleControl SomeSet() {
    RulerScaleControl s;
    // Spans are in hundredths of a millimetre: 560 and 420 commit back as 5.6 mm and 4.2 mm.
    SetSpans(s, 560, 420);
    s.HorizontalPosition = 1;
    s.VerticalPosition = 3;
    s.HorizontalOrigin = 0;
    s.VerticalOrigin = 2;
    s.RulerColor = 0x00FF00;
    // The current and saved width modes are set equal, so the set starts with no pending mode
    // change.
    s.MonitorWidthMode = s.MonitorWidthModeSaved = 1;
    s.MonitorWidthUnit = 1;
    s.MonitorWidthCM = s.MonitorWidthEditCM = 47.5;
    s.ShowMagnification = false;
    s.SavedImageMagMode = 3;
    return s;
}
}  // namespace

TEST(RulerSettings, AFormFromASetCommitsBackUnchanged) {
    const RulerScaleControl set = SomeSet();
    const RulerForm form = FormFromScale(set);
    EXPECT_FALSE(FormDiffers(form, set));
    RulerScaleControl back;
    // The second argument is a zero-based position, so index 4 is stored as ScaleNumber 5.
    CommitForm(form, 4, back);
    EXPECT_EQ(back.ScaleNumber, 5);
    EXPECT_FALSE(FormDiffers(form, back));
    EXPECT_DOUBLE_EQ(back.HorizontalMM, 5.6);
    EXPECT_DOUBLE_EQ(back.VerticalMM, 4.2);
}

TEST(RulerSettings, EveryFieldCountsAsAChange) {
    const RulerScaleControl set = SomeSet();
    using Edit = void (*)(RulerForm&);
    // Each edit moves exactly one form field away from its SomeSet value. FormDiffers must notice
    // every one of them.
    const Edit edits[] = {
        [](RulerForm& f) { f.HorizontalLength = 561; },
        [](RulerForm& f) { f.VerticalLength = 0; },
        [](RulerForm& f) { f.HorizontalPosition = 0; },
        [](RulerForm& f) { f.VerticalPosition = 2; },
        [](RulerForm& f) { f.HorizontalOrigin = 1; },
        [](RulerForm& f) { f.VerticalOrigin = 0; },
        [](RulerForm& f) { f.RulerColor = 0x0000FF; },
        [](RulerForm& f) { f.MonitorWidthMode = 0; },
        [](RulerForm& f) { f.MonitorWidthUnit = 0; },
        [](RulerForm& f) { f.MonitorWidthEditCM = 47.6; },
        [](RulerForm& f) { f.ShowMagnification = true; },
        [](RulerForm& f) { f.SavedImageMagMode = 0; },
    };
    int i = 0;
    for (Edit edit : edits) {
        // A fresh form for each edit keeps earlier edits from adding up, so each check tests one
        // field alone.
        RulerForm form = FormFromScale(set);
        edit(form);
        EXPECT_TRUE(FormDiffers(form, set)) << "edit " << i++;
    }
    // Pure white typed into the form is not stored as 0xFFFFFF.
    RulerForm white = FormFromScale(set);
    white.RulerColor = 0xFFFFFF;
    RulerScaleControl stored;
    CommitForm(white, 0, stored);
    EXPECT_EQ(stored.RulerColor, kWhiteStored);  // white stays visible over the layers' key
}

TEST(RulerSettings, ANewSetHasNoSpansAndTheDetectedWidth) {
    // A detected width of 52.09 cm selects mode 0, the detected width, and fills the edit box with
    // that value.
    const RulerForm detected = NewSetForm(0x0000FF, 2, 52.09);
    EXPECT_EQ(detected.HorizontalLength, 0);
    EXPECT_EQ(detected.VerticalLength, 0);
    EXPECT_EQ(detected.HorizontalPosition, 2);
    EXPECT_EQ(detected.HorizontalOrigin, 1);
    EXPECT_EQ(detected.MonitorWidthMode, 0);
    EXPECT_DOUBLE_EQ(detected.MonitorWidthEditCM, 52.09);
    EXPECT_EQ(detected.SavedImageMagMode, 2);
    EXPECT_TRUE(detected.ShowMagnification);
    EXPECT_EQ(NewSetForm(0x0000FF, 0, 0).MonitorWidthMode, 1);  // nothing detected: typed by hand
}

TEST(RulerSettings, MonitorWidthsInEitherUnit) {
    struct Case {
        double detected, typed;
        int unit;
        const char *detectedText, *typedText;
        int field;
    };
    // Field holds the typed width in hundredths of the shown unit: 47.5 cm gives 4750 in unit 0.
    // In unit 1, 52 / 2.54 shows as 20.47 in.
    const Case cases[] = {
        {52, 47.5, 0, "52.00 cm", "47.50 cm", 4750},
        {52, 47.5, 1, "20.47 in.", "18.70 in.", 1871},  // 18.7008 rounded up in the field
        {0, 0, 0, "0.00 cm", "0.00 cm", 0},
        {0, 25.4, 1, "0.00 in.", "10.00 in.", 1000},
    };
    for (const Case& c : cases) {
        const MonitorWidthText t = MonitorWidthLabels(c.detected, c.typed, c.unit);
        EXPECT_EQ(t.Detected, c.detectedText);
        EXPECT_EQ(t.Typed, c.typedText);
        EXPECT_EQ(t.Field, c.field) << c.typed << " " << c.unit;
    }
    // Going back, the field is read as hundredths of the unit and returned in centimetres: 1000 in
    // inches is 10.00 in, which is 25.4 cm.
    EXPECT_DOUBLE_EQ(TypedWidthFromField(4750, 0), 47.5);
    EXPECT_DOUBLE_EQ(TypedWidthFromField(1000, 1), 25.4);
}

TEST(RulerSettings, SpansAreClamped) {
    // The span is held between 0 and 9999 hundredths; values inside the range pass through
    // unchanged.
    EXPECT_EQ(ClampSpan(12000), 9999);
    EXPECT_EQ(ClampSpan(-5), 0);
    EXPECT_EQ(ClampSpan(560), 560);
}

TEST(RulerSettings, SetNamesThatTheFileCanHold) {
    const struct {
        QString name;
        bool ok;
    } cases[] = {
        {QStringLiteral("10x objective"), true},
        {QStringLiteral("物镜 40×"), true},
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("two\nlines"), false},
        {QStringLiteral("tab\there"), false},
        {QStringLiteral("cr\r"), false},
        {QString(QChar(0x85)), false},  // next line
    };
    // Empty and whitespace-only names are rejected. So is any name containing a line break, a tab,
    // a carriage return or U+0085. Non-Latin text and the × sign are accepted.
    for (const auto& c : cases) EXPECT_EQ(AcceptableScaleName(c.name), c.ok) << c.name.toStdString();
}

TEST(RulerSettings, PrecisionSamples) {
    // The first argument is the number of decimals, and the second adds "mm". A request for 12
    // decimals gives the same nine as a request for 9.
    EXPECT_EQ(PrecisionSample(3, true), "0.001mm");
    EXPECT_EQ(PrecisionSample(9, true), "0.000000001mm");
    EXPECT_EQ(PrecisionSample(1, false), "0.1");
    EXPECT_EQ(PrecisionSample(12, false), "0.000000001");
}
