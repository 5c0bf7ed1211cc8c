// Loading a font's page and metrics file, the code trie its lookups walk, and the size slots.
#include "gfx/Font.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "core/TextTable.h"
#include "gfx/TextureManager.h"
#include "io/IO_File.h"

#include <cstdint>
#include <cstring>

namespace gfx {

namespace {

// Byte offsets inside a glyph record.
constexpr unsigned kRecordCode = 0;
constexpr unsigned kRecordSlot = 2;
constexpr unsigned kRecordMetrics = 6;
constexpr unsigned kMetricValues = 7;
// The walk over a code never has more bits than a UCS-2 code, nor fewer than the pre-built
// chain can start.
constexpr unsigned kMinBits = 7;
constexpr unsigned kMaxBits = 16;

// What a font without groups answers.
Font::tMetric const l_emptyMetric = {0, 0, 0, 0, 0, 0, 0};

unsigned ReadU16(unsigned char const* const bytes) {
    return static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8;
}

std::uint32_t ReadU32(unsigned char const* const bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

int ReadS32(unsigned char const* const bytes) {
    return static_cast<int>(ReadU32(bytes));
}

// The device's int arithmetic wraps; metrics come from files, so extreme values must not be
// undefined behaviour here.
int Wrap(std::int64_t const value) {
    return math::WrapToInt32(value);
}

// name + the suffix formatted with the language, into a kPathSize buffer. False when it did not
// fit: a cut path could name another file (or, for outline fonts, the same one again).
bool FormatPath(char* const out, char const* const name, char const* const suffix) {
    char tail[grelm::TextTable::kLanguageSize + 16];
    str::print(tail, sizeof(tail), suffix, grelm::TextTable::s_strLanguage);
    int const nameLength = str::len(name);
    int const tailLength = str::len(tail);
    str::cpy(out, Font::kPathSize, name);
    str::cat(out, Font::kPathSize, tail);
    return nameLength + tailLength < static_cast<int>(Font::kPathSize);
}

}  // namespace

Font::Font(char const* const name)
    : m_pTexture(nullptr),
      m_plCodeChains(new Wug::ExpList<tCodeChain>(kChainGrow)),
      m_plMetricGroups(new Wug::ExpList<tMetricGroup>(kGroupGrow)),
      m_aLineBottom(),
      m_aLineTop(),
      m_sName(str::dup(name)),
      m_root{{0, -1}},
      m_aHeader(),
      m_pOutlineFont(nullptr) {
    for (int k = 0; k < kPrebuiltChains - 1; ++k) {
        m_plCodeChains->Add(tCodeChain{{k + 1, -1}});
    }
    m_plCodeChains->Add(tCodeChain{{-1, -1}});

    char path[kPathSize];
    // A page path that does not fit is still asked for: the texture registry then supplies
    // its missing image, as for any missing page.
    FormatPath(path, m_sName, "_%s.png");
    m_pTexture = TextureManager::CreateTexture(path, true, false, false);

    if (!FormatPath(path, m_sName, "_%s.fnt") || !LoadMetrics(path)) {
        std::memset(m_aHeader, 0, sizeof(m_aHeader));
        m_plMetricGroups->m_uiCount = 0;
        m_plCodeChains->m_uiCount = kPrebuiltChains;
        DebugPrintf("Font: %s has no usable metrics file; its text stays empty\n", path);
    }
    StretchLineBoxes();
    if (HasOutline()) {
        char outline[kPathSize];
        if (FormatPath(outline, m_sName, "_outline")) {
            m_pOutlineFont = new Font(outline);
        }
    }
}

Font::~Font() {
    delete m_pOutlineFont;
    TextureManager::ReleaseTexture(m_pTexture);
    delete[] m_sName;
    delete m_plCodeChains;
    delete m_plMetricGroups;
}

bool Font::LoadMetrics(char const* const path) {
    io::File* const file = io::File::Open(path, io::File::kReadBinary, false);
    if (file == nullptr) {
        return false;
    }
    int const headerRead = file->Read(m_aHeader, kHeaderBytes, kHeaderBytes);
    int const size = file->GetSize();
    int const rest =
        size > static_cast<int>(kHeaderBytes) ? size - static_cast<int>(kHeaderBytes) : 0;
    unsigned char* const records = new unsigned char[rest > 0 ? rest : 1];
    int const got = headerRead == static_cast<int>(kHeaderBytes) && rest > 0
                        ? file->Read(records, rest, rest)
                        : 0;
    io::File::Close(file);

    unsigned const slots = GetSlotCount();
    bool const valid =
        headerRead == static_cast<int>(kHeaderBytes) && slots >= 1 && slots <= kSlotCount;
    if (valid) {
        // Only records the file holds whole are read, whatever the header claims.
        unsigned const held = got > 0 ? static_cast<unsigned>(got) / kRecordBytes : 0;
        unsigned const claimed = GetRecordCount();
        unsigned const count = claimed < held ? claimed : held;
        if (count < claimed) {
            DebugPrintf("Font: %s claims %u glyph records but holds %u\n", path, claimed, held);
        }
        for (unsigned i = 0; i < count; ++i) {
            AddRecord(records + i * kRecordBytes);
        }
    }
    delete[] records;
    return valid;
}

int Font::AppendChain() {
    m_plCodeChains->Add(tCodeChain{{-1, -1}});
    return static_cast<int>(m_plCodeChains->m_uiCount) - 1;
}

void Font::AddRecord(unsigned char const* const record) {
    unsigned const code = ReadU16(record + kRecordCode);
    std::uint32_t const slot = ReadU32(record + kRecordSlot);
    if (slot >= kSlotCount) {
        DebugPrintf("Font: %s: record of code %u names slot %u; skipped\n", m_sName, code,
                    static_cast<unsigned>(slot));
        return;
    }
    // The root is not in the chain list; -2 stands for it while walking.
    int node = -2;
    for (int bit = kMaxBits - 1; bit >= 0; --bit) {
        int const branch = (code >> bit) & 1;
        int const next = node == -2 ? m_root.m_aLink[branch] : Chain(node).m_aLink[branch];
        if (next != -1) {
            node = next;
            continue;
        }
        int const added = AppendChain();
        (node == -2 ? m_root : Chain(node)).m_aLink[branch] = added;
        node = added;
    }
    if (Chain(node).m_aLink[0] == -1) {
        m_plMetricGroups->Add(tMetricGroup{});
        Chain(node).m_aLink[0] = static_cast<int>(m_plMetricGroups->m_uiCount) - 1;
    }
    tMetric& metric = m_plMetricGroups->m_pData[Chain(node).m_aLink[0]].m_aSlot[slot];
    int* const values = &metric.m_iU;
    for (unsigned v = 0; v < kMetricValues; ++v) {
        values[v] = ReadS32(record + kRecordMetrics + 4 * v);
    }
    int const top = Wrap(-static_cast<std::int64_t>(metric.m_iBearing));
    int const bottom = Wrap(static_cast<std::int64_t>(metric.m_iHeight) - metric.m_iBearing);
    if (top < m_aLineTop[slot]) {
        m_aLineTop[slot] = top;
    }
    if (bottom > m_aLineBottom[slot]) {
        m_aLineBottom[slot] = bottom;
    }
}

// Each slot's line box is stretched (or shrunk) toward its nominal height 8 << slot, split
// evenly above and below; the halves truncate toward zero.
void Font::StretchLineBoxes() {
    for (unsigned k = 0; k < kSlotCount; ++k) {
        std::int64_t const extent =
            static_cast<std::int64_t>(m_aLineBottom[k]) - static_cast<std::int64_t>(m_aLineTop[k]);
        int const pad = Wrap((static_cast<std::int64_t>(8) << k) - extent);
        m_aLineTop[k] = Wrap(static_cast<std::int64_t>(m_aLineTop[k]) - pad / 2);
        m_aLineBottom[k] = Wrap(static_cast<std::int64_t>(m_aLineBottom[k]) +
                                (static_cast<std::int64_t>(pad) + 1) / 2);
    }
}

unsigned Font::GetSlotCount() const {
    return ReadU32(m_aHeader + kSlotCountOffset);
}

int Font::GetSlotSize(unsigned const slot) const {
    return static_cast<signed char>(m_aHeader[kSlotSizeOffset + slot % kSlotCount]);
}

unsigned Font::GetRecordCount() const {
    return ReadU32(m_aHeader + kRecordCountOffset);
}

float Font::GetOutlineColor(unsigned const channel) const {
    std::uint32_t const bits = ReadU32(m_aHeader + kOutlineColorOffset + 4 * (channel % 3));
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

int Font::GetFontSizeIndex(unsigned const size, math::Fixed* const scale) const {
    unsigned const count = GetSlotCount() < kSlotCount ? GetSlotCount() : kSlotCount;
    int best = 0;
    std::int64_t bestDifference = 0x40000000;
    for (unsigned slot = 0; slot < count; ++slot) {
        std::int64_t difference = static_cast<std::int64_t>(size) - GetSlotSize(slot);
        difference = difference < 0 ? -difference : difference;
        if (difference < bestDifference) {
            bestDifference = difference;
            best = static_cast<int>(slot);
        }
    }
    if (scale != nullptr) {
        int const slotSize = GetSlotSize(static_cast<unsigned>(best));
        // Only an empty or malformed font has a slot of no size; its glyphs are all empty.
        *scale = slotSize > 0 ? math::Fixed(static_cast<int>(size)) / math::Fixed(slotSize)
                              : math::Fixed(1);
    }
    return best;
}

Font::tMetric const* Font::GetMetrics(unsigned short const code, unsigned bits,
                                      unsigned const slot) const {
    unsigned const groups = m_plMetricGroups->m_uiCount;
    if (groups == 0) {
        return &l_emptyMetric;
    }
    tMetricGroup const* const group = m_plMetricGroups->m_pData;
    unsigned const s = slot % kSlotCount;
    bits = bits < kMinBits ? kMinBits : (bits > kMaxBits ? kMaxBits : bits);
    tCodeChain const* node =
        bits < kMaxBits ? &m_plCodeChains->m_pData[kMaxBits - 1 - bits] : &m_root;
    for (int bit = static_cast<int>(bits) - 1; bit >= 0; --bit) {
        int const next = node->m_aLink[(code >> bit) & 1];
        if (next < 0 || static_cast<unsigned>(next) >= m_plCodeChains->m_uiCount) {
            return &group[0].m_aSlot[s];
        }
        node = &m_plCodeChains->m_pData[next];
    }
    int const index = node->m_aLink[0];
    if (index < 0 || static_cast<unsigned>(index) >= groups) {
        return &group[0].m_aSlot[s];
    }
    return &group[index].m_aSlot[s];
}

}  // namespace gfx
