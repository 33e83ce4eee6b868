#include "document/docx/FontSubset.h"

#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>
#include <hb-subset.h>
#include <hb.h>

#include <cstdlib>
#include <memory>

namespace {
// The faces the writing grids name, where Debian's packages (fonts-arphic-ukai, fonts-sil-andika) put them. Both
// licences allow embedding: the Arphic Public License and the SIL Open Font License 1.1.
struct OwnFace
{
    const char16_t* family;
    const char* debianPath;
    int index;
};
constexpr OwnFace kOwnFaces[] = {
    {u"AR PL UKai CN", "/usr/share/fonts/truetype/arphic/ukai.ttc", 0},
    {u"Andika", "/usr/share/fonts/truetype/andika/Andika-Regular.ttf", 0},
};

template <auto Destroy> struct Deleter
{
    template <typename T> void operator()(T* object) const { Destroy(object); }
};
using BlobPtr = std::unique_ptr<hb_blob_t, Deleter<hb_blob_destroy>>;
using FacePtr = std::unique_ptr<hb_face_t, Deleter<hb_face_destroy>>;
using SubsetInputPtr = std::unique_ptr<hb_subset_input_t, Deleter<hb_subset_input_destroy>>;
using PatternPtr = std::unique_ptr<FcPattern, Deleter<FcPatternDestroy>>;
using ObjectSetPtr = std::unique_ptr<FcObjectSet, Deleter<FcObjectSetDestroy>>;
using FontSetPtr = std::unique_ptr<FcFontSet, Deleter<FcFontSetDestroy>>;
} // namespace

namespace FontSubset {
std::optional<Face> InstalledFace(const QString& family)
{
    const QByteArray name = family.toUtf8();
    PatternPtr pattern(FcPatternCreate());
    if (!pattern || !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData())))
        return std::nullopt;
    ObjectSetPtr objects(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr));
    if (!objects)
        return std::nullopt;
    FontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts)
        return std::nullopt;
    std::optional<Face> best;
    int bestDistance = 0;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        if (slant != FC_SLANT_ROMAN)
            continue;
        const int distance = std::abs(weight - FC_WEIGHT_REGULAR);
        if (!best || distance < bestDistance) {
            best = Face{QString::fromUtf8(reinterpret_cast<const char*>(file)), index};
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<Face> EmbeddableFace(const QString& family)
{
    for (const OwnFace& own : kOwnFaces) {
        if (family != QStringView(own.family))
            continue;
        const QString debian = QString::fromUtf8(own.debianPath);
        if (QFileInfo(debian).isFile())
            return Face{debian, own.index};
        return InstalledFace(family);
    }
    return std::nullopt;
}

QByteArray Subset(const Face& face, const std::vector<char32_t>& characters)
{
    BlobPtr file(hb_blob_create_from_file_or_fail(QFile::encodeName(face.path).constData()));
    if (!file)
        return {};
    if (face.index < 0 || static_cast<unsigned>(face.index) >= hb_face_count(file.get()))
        return {};
    FacePtr original(hb_face_create(file.get(), static_cast<unsigned>(face.index)));
    const BlobPtr outlines(hb_face_reference_table(original.get(), HB_TAG('g', 'l', 'y', 'f')));
    if (hb_blob_get_length(outlines.get()) == 0)
        return {};

    SubsetInputPtr input(hb_subset_input_create_or_fail());
    if (!input)
        return {};
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (const char32_t c : characters)
        hb_set_add(unicodes, c);
    // The names in every language, as the face has them: Chinese Windows lists a face under its Chinese name.
    hb_set_t* languages = hb_subset_input_set(input.get(), HB_SUBSET_SETS_NAME_LANG_ID);
    hb_set_clear(languages);
    hb_set_invert(languages);
    FacePtr subset(hb_subset_or_fail(original.get(), input.get()));
    if (!subset)
        return {};
    std::unique_ptr<hb_set_t, Deleter<hb_set_destroy>> kept(hb_set_create());
    hb_face_collect_unicodes(subset.get(), kept.get());
    if (hb_set_is_empty(kept.get()))
        return {};
    BlobPtr bytes(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(bytes.get(), &length);
    if (!data || length == 0)
        return {};
    return QByteArray(data, static_cast<qsizetype>(length));
}
} // namespace FontSubset
