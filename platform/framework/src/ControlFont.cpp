#include "ControlFont.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "framework/ControlFontChoice.h"
#include "framework/DialogUnits.h"

namespace fw {
namespace {

// Free families drawn to the metrics of the sans font the templates name,
// best first; DejaVu Sans is always installed with the program.
const std::vector<std::string> kPreferredFamilies{"Liberation Sans", "Arimo", "DejaVu Sans Condensed", "DejaVu Sans"};
constexpr int kSmallestPixels = 6;
constexpr int kLargestPixels = 20;
// With ascent and descent each rounded up, a sans font's line is about
// 1.3 em: 13 pixels at 10.
constexpr int kFirstGuessPixels = 10;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr char kCacheProperty[] = "fw.controlFont";

// How far a size is from the base units the templates assume: first the
// base units themselves, then the average letter width (in 52ths of a
// pixel), then the size; less is better.
std::tuple<int, int, int> Distance(const FontSizeMeasure& m)
{
    const BaseUnits u = BaseUnitsOf(m.lettersWidth, m.height);
    const int off = std::abs(u.x - kBaseUnitX) + std::abs(u.y - kBaseUnitY);
    const int widthOff = std::abs(m.lettersWidth - 52 * kBaseUnitX);
    return std::tuple(off, widthOff, m.pixels);
}

QFont AtPixels(const QFont& base, int pixels)
{
    QFont f(base);
    f.setPixelSize(pixels);
    return f;
}

FontSizeMeasure Measure(const QFont& base, int pixels)
{
    const QFont f = AtPixels(base, pixels);
    const QFontMetricsF fm(f);
    return {pixels, int(std::lround(fm.horizontalAdvance(QLatin1String(kLetters)))), LineMetricsOf(f).height};
}

bool HasFamily(const std::string& family)
{
    const QString name = QString::fromStdString(family);
    const QStringList all = QFontDatabase::families();
    return std::any_of(all.begin(), all.end(),
                       [&](const QString& f) { return f.compare(name, Qt::CaseInsensitive) == 0; });
}

QFont BaseFont(const std::vector<std::string>& families)
{
    for (const auto& family : families)
        if (HasFamily(family)) {
            QFont f(QString::fromStdString(family));
            f.setStyleHint(QFont::SansSerif);
            return f;
        }
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont Choose(const std::vector<std::string>& families, ControlFontInfo* info)
{
    const QFont base = BaseFont(families);
    // Each size measured loads the font anew, the dearest step of start-up:
    // only the sizes that can still win are measured.
    const FontSizeMeasure best =
        ClosestToBaseUnitsMeasuring(kSmallestPixels, kLargestPixels, kFirstGuessPixels, [&](int px) {
            return Measure(base, px);
        }).value_or(FontSizeMeasure{11, 0, 13});
    const QFont chosen = AtPixels(base, best.pixels);
    if (info)
        *info = {QFontInfo(chosen).family().toStdString(), best.pixels, BaseUnitsOf(best.lettersWidth, best.height)};
    return chosen;
}

}  // namespace

std::optional<FontSizeMeasure> ClosestToBaseUnits(std::span<const FontSizeMeasure> sizes)
{
    const auto best = std::min_element(sizes.begin(), sizes.end(),
                                       [](const auto& a, const auto& b) { return Distance(a) < Distance(b); });
    if (best == sizes.end())
        return std::nullopt;
    return *best;
}

std::optional<FontSizeMeasure> ClosestToBaseUnitsMeasuring(int smallest, int largest, int first,
                                                           const std::function<FontSizeMeasure(int)>& measure)
{
    if (smallest > largest)
        return std::nullopt;
    std::optional<FontSizeMeasure> best;
    const auto consider = [&](const FontSizeMeasure& m) {
        if (!best || Distance(m) < Distance(*best))
            best = m;
        return BaseUnitsOf(m.lettersWidth, m.height);
    };
    const auto bestOff = [&] { return std::get<0>(Distance(*best)); };
    first = std::clamp(first, smallest, largest);
    consider(measure(first));
    // Letter width and height never shrink as the size grows: once one of
    // them alone puts a size further from 6 x 13 than the best so far, every
    // size beyond it lies further still.
    for (int px = first + 1; px <= largest; ++px) {
        const BaseUnits u = consider(measure(px));
        if (u.x - kBaseUnitX > bestOff() || u.y - kBaseUnitY > bestOff())
            break;
    }
    for (int px = first - 1; px >= smallest; --px) {
        const BaseUnits u = consider(measure(px));
        if (kBaseUnitX - u.x > bestOff() || kBaseUnitY - u.y > bestOff())
            break;
    }
    return best;
}

LineMetrics LineMetricsOf(const QFont& font)
{
    // Rounded up on both sides of the baseline, as the platform's text
    // cell is, so no glyph pokes out of the extent a text reports.
    const QFontMetricsF fm(font);
    const int ascent = int(std::ceil(fm.ascent()));
    return {ascent, ascent + int(std::ceil(fm.descent()))};
}

ControlFontInfo ChooseControlFont(const std::vector<std::string>& families)
{
    ControlFontInfo info;
    Choose(families, &info);
    return info;
}

ControlFontInfo CurrentControlFont()
{
    const QFont f = ControlFont();
    const FontSizeMeasure m = Measure(f, f.pixelSize());
    return {QFontInfo(f).family().toStdString(), f.pixelSize(), BaseUnitsOf(m.lettersWidth, m.height)};
}

QFont ControlFont()
{
    // Measuring takes a while and the installed fonts do not change while
    // the program runs: the application keeps the choice.
    QCoreApplication* app = QCoreApplication::instance();
    if (app) {
        const QVariant kept = app->property(kCacheProperty);
        if (kept.canConvert<QFont>())
            return kept.value<QFont>();
    }
    const QFont chosen = Choose(kPreferredFamilies, nullptr);
    if (app)
        app->setProperty(kCacheProperty, chosen);
    return chosen;
}

QFont FontFor(const FontSpec* font)
{
    if (!font)
        return ControlFont();
    QFont f = font->family.empty() ? ControlFont() : QFont(QString::fromStdString(font->family));
    if (font->pixels > 0)
        f.setPixelSize(font->pixels);
    else
        f.setPointSize(font->points > 0 ? font->points : 8);
    return f;
}

}  // namespace fw
