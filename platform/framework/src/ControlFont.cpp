#include "ControlFont.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QVariant>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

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

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;
struct ObjectSetFree {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// What a measurement depends on: this code's rule, Qt and its platform
// plugin (their hinting), the family, and the font files fontconfig lists
// for it with their modification times and sizes, so a font updated,
// added or replaced is measured again. Listing the family's files is a
// tenth of what matching a pattern costs (its substitution rules), and
// the file Qt loads is one of them. Empty when the files cannot be told.
std::string FontFileKey(const QFont& base)
{
    const QByteArray family = base.family().toUtf8();
    const Pattern pattern(FcPatternCreate());
    if (!pattern || !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData())))
        return {};
    const std::unique_ptr<FcObjectSet, ObjectSetFree> objects(FcObjectSetBuild(FC_FILE, nullptr));
    if (!objects)
        return {};
    const std::unique_ptr<FcFontSet, FontSetFree> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts || fonts->nfont <= 0)
        return {};
    std::vector<std::string> files;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
            return {};
        files.emplace_back(reinterpret_cast<const char*>(file));
    }
    std::sort(files.begin(), files.end());
    std::ostringstream key;
    key << "control font 2|" << QT_VERSION_STR << '|' << QGuiApplication::platformName().toStdString() << '|'
        << family.toStdString();
    for (const std::string& file : files) {
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0)
            return {};
        key << '|' << file << '|' << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec << '|' << info.st_size;
    }
    const std::string text = key.str();
    return text.find('\n') == std::string::npos ? text : std::string();
}

// A memo is a key and a number; the key names every file of the family,
// a few kilobytes for a large one. Anything longer is no memo.
constexpr std::size_t kMemoLimit = 64 * 1024;

std::string ReadMemo(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : 0;
    std::string text(std::size_t(std::clamp<std::streamoff>(size, 0, kMemoLimit)), '\0');
    in.seekg(0);
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    return text;
}

// Into a new file renamed over the old one, so a reader never sees half a
// memo; a memo that cannot be written is simply not kept.
void WriteMemo(const std::string& path, const std::string& text)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0)
        ::unlink(temporary.c_str());
}

// One memo per Qt platform: the choice differs between them (the key says
// which), and programs on two platforms would otherwise overwrite each
// other's memo and measure again at every start.
std::string MemoPath()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    std::string platform = QGuiApplication::platformName().toStdString();
    std::erase_if(platform, [](unsigned char c) { return !std::isalnum(c) && c != '-' && c != '_'; });
    return cache.toStdString() + "/cvs7316/control-font" + (platform.empty() ? "" : "-" + platform);
}

QFont Choose(const std::vector<std::string>& families, const std::string& memoFile, ControlFontInfo* info)
{
    const QFont base = BaseFont(families);
    const std::string key = memoFile.empty() ? std::string() : FontFileKey(base);
    const std::optional<int> remembered =
        key.empty() ? std::nullopt : RememberedPixels(ReadMemo(memoFile), key, kSmallestPixels, kLargestPixels);
    FontSizeMeasure best;
    if (remembered) {
        best = info ? Measure(base, *remembered) : FontSizeMeasure{*remembered, 0, 0};
    } else {
        // Each size measured loads the font anew, the dearest step of
        // start-up: only the sizes that can still win are measured.
        best = ClosestToBaseUnitsMeasuring(kSmallestPixels, kLargestPixels, kFirstGuessPixels, [&](int px) {
                   return Measure(base, px);
               }).value_or(FontSizeMeasure{11, 0, 13});
        if (!key.empty())
            WriteMemo(memoFile, RememberedChoiceText(key, best.pixels));
    }
    const QFont chosen = AtPixels(base, best.pixels);
    if (info)
        *info = {QFontInfo(chosen).family().toStdString(), best.pixels, BaseUnitsOf(best.lettersWidth, best.height)};
    return chosen;
}

}  // namespace

std::string RememberedChoiceText(const std::string& key, int pixels)
{
    return key + "\n" + std::to_string(pixels) + "\n";
}

std::optional<int> RememberedPixels(const std::string& text, const std::string& key, int smallest, int largest)
{
    const std::string head = key + "\n";
    if (key.empty() || text.size() <= head.size() || text.compare(0, head.size(), head) != 0 || text.back() != '\n')
        return std::nullopt;
    const char* first = text.data() + head.size();
    const char* last = text.data() + text.size() - 1;
    int pixels = 0;
    const auto [end, error] = std::from_chars(first, last, pixels);
    if (error != std::errc() || end != last || pixels < smallest || pixels > largest)
        return std::nullopt;
    return pixels;
}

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

ControlFontInfo ChooseControlFont(const std::vector<std::string>& families, const std::string& memoFile)
{
    ControlFontInfo info;
    Choose(families, memoFile, &info);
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
    // the program runs: the application keeps the choice, and the user's
    // cache keeps it from one start to the next.
    QCoreApplication* app = QCoreApplication::instance();
    if (app) {
        const QVariant kept = app->property(kCacheProperty);
        if (kept.canConvert<QFont>())
            return kept.value<QFont>();
    }
    const QFont chosen = Choose(kPreferredFamilies, MemoPath(), nullptr);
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
