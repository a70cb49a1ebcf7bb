/*
 * Keeps pictures as rows of RGB bytes, three to a pixel, and converts them from and to JPEG with
 * libjpeg. Loading from an archive or from memory ends in one decoding function, and saving to an
 * archive or a file in one encoding function. Both run libjpeg under an error manager whose
 * callbacks jump back to the setjmp point, where the codec object is destroyed and the message is
 * added to the caller's error. A pixel limit from the system settings bounds both new and loaded
 * pictures.
 */
#include "yui/YPixmap.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <jpeglib.h>

#include "yaf/YSettings.h"

namespace {

// Progressive files may repeat scans without end; a real picture needs a few dozen at most.
constexpr int MaxScans = 500;
// Ceiling for libjpeg's own working memory (coefficient buffers of progressive files).
constexpr long MaxCodecMemory = 512L * 1024L * 1024L;

// Error manager that turns every codec error into a jump back to the caller instead of exit(), and
// keeps the codec's messages (errors and warnings) instead of printing them.
struct JpegErrorManager {
    // Must stay the first member: libjpeg keeps a pointer to it, and the callbacks cast that
    // pointer back to the whole structure.
    jpeg_error_mgr pub{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    // Set by the warning callback and polled by the decoding loop, because a warning does not
    // jump.
    bool warned = false;
};

extern "C" void JpegErrorExit(j_common_ptr cinfo)
{
    auto* mgr = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, mgr->message);
    // libjpeg requires that this callback does not return, as the codec cannot go on after an
    // error.
    std::longjmp(mgr->jump, 1);
}

extern "C" void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    // Level -1 is a warning: the data are damaged (cut short, bad Huffman code). Such a picture
    // would be shown half grey, so it counts as not decodable.
    if (level < 0) {
        auto* mgr = reinterpret_cast<JpegErrorManager*>(cinfo->err);
        // Keeps the text of the first warning; later ones are only counted.
        if (!mgr->warned) (*cinfo->err->format_message)(cinfo, mgr->message);
        mgr->warned = true;
        cinfo->err->num_warnings++;
    }
}

// Replaces the default, which prints to stderr.
extern "C" void JpegOutputMessage(j_common_ptr) {}

extern "C" void JpegProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        // For a file of several scans, jpeg_start_decompress reads them all before the first row
        // comes out, calling this monitor as it goes, so the limit takes effect there as well.
        // Scan 501 ends the decoding.
        if (d->input_scan_number > MaxScans) {
            auto* mgr = reinterpret_cast<JpegErrorManager*>(cinfo->err);
            std::snprintf(mgr->message, sizeof mgr->message, "more than %d scans", MaxScans);
            std::longjmp(mgr->jump, 1);
        }
    }
}

void InstallErrorManager(jpeg_common_struct* cinfo, JpegErrorManager& mgr)
{
    // Fills in the default callbacks, so the three replacements must come after it.
    cinfo->err = jpeg_std_error(&mgr.pub);
    mgr.pub.error_exit = JpegErrorExit;
    mgr.pub.emit_message = JpegEmitMessage;
    mgr.pub.output_message = JpegOutputMessage;
}

bool IsJpegType(const Y_LStringW& type)
{
    return type.EqualsNoCase(".jpg") || type.EqualsNoCase(".jpeg") || type.EqualsNoCase("jpg") ||
           type.EqualsNoCase("jpeg");
}

void AddDecodeError(Y_Error& error, const char* reason)
{
    error.AddTailErrKey("YUI_ERR_PICTURE_DECODE", {Y_LStringW(reason)});
}

// The decoding proper. Kept free of C++ objects with destructors between setjmp and longjmp: the
// jump skips destructors, so everything that owns memory lives in the caller or in libjpeg's pools.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels, std::vector<std::uint8_t>& rgb,
                int& width, int& height, Y_Error& error)
{
    jpeg_decompress_struct cinfo{};
    JpegErrorManager mgr;
    jpeg_progress_mgr progress{};
    InstallErrorManager(reinterpret_cast<jpeg_common_struct*>(&cinfo), mgr);
    bool tooLarge = false;
    std::int64_t claimed[2] = {0, 0};

    // Has to be set before the first libjpeg call, since creating the decompressor can already
    // fail. The zeroed cinfo lets the destroy call work even then.
    if (setjmp(mgr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        AddDecodeError(error, mgr.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Creating the decompressor clears the structure and sets up its memory manager, so this limit
    // and the progress monitor can only be set afterwards.
    cinfo.mem->max_memory_to_use = MaxCodecMemory;
    progress.progress_monitor = JpegProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        AddDecodeError(error, "no image in the file");
        return false;
    }
    claimed[0] = cinfo.image_width;
    claimed[1] = cinfo.image_height;
    // Checked on the header alone, before libjpeg allocates its buffers for the picture. The
    // product is taken in 64 bits: 50000 x 50000 is 2500000000, more than a 32-bit int holds.
    if (claimed[0] <= 0 || claimed[1] <= 0 || claimed[0] * claimed[1] > maxPixels) tooLarge = true;
    if (tooLarge) {
        jpeg_destroy_decompress(&cinfo);
        error.AddTailErrKey("YUI_ERR_PICTURE_TOO_LARGE", {Y_LStringW::FromInt(claimed[0]), Y_LStringW::FromInt(claimed[1]),
                                                         Y_LStringW::FromInt(maxPixels)});
        return false;
    }
    // Reading the header picks a default output format, so this has to stand between the header
    // and the start. Grey pictures are thereby expanded to three bytes a pixel too.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        AddDecodeError(error, "unsupported colour layout");
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 3;
    // The pixel buffer grows with the rows actually decoded, so a short file that claims a large
    // picture costs no more memory than its data yield.
    while (cinfo.output_scanline < cinfo.output_height && !mgr.warned) {
        // At width 100 the stride is 300, so row 4 grows the buffer to 1500 bytes and is written
        // from offset 1200. The row pointer is taken afresh after the resize, which may move the
        // buffer.
        rgb.resize(stride * (cinfo.output_scanline + 1));
        JSAMPROW row = rgb.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // Finishing before all rows are read is itself an error, so a loop ended by a warning goes
    // straight to destroy. Finishing can also raise a warning, hence the check further down.
    if (!mgr.warned) jpeg_finish_decompress(&cinfo);
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    if (mgr.warned) {
        AddDecodeError(error, mgr.message);
        return false;
    }
    return true;
}

bool EncodeJpegRaw(const std::vector<std::uint8_t>& rgb, int width, int height, int quality, unsigned char*& out,
                   unsigned long& outSize, Y_Error& error)
{
    jpeg_compress_struct cinfo{};
    JpegErrorManager mgr;
    InstallErrorManager(reinterpret_cast<jpeg_common_struct*>(&cinfo), mgr);
    if (setjmp(mgr.jump)) {
        jpeg_destroy_compress(&cinfo);
        error.AddTailErrKey("YUI_ERR_PICTURE_ENCODE", {Y_LStringW(mgr.message)});
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs the input colour space set above, and resets the quality tables, so the quality must
    // be set after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        // The interface wants a non-const row, though the encoder only reads it.
        JSAMPROW row = const_cast<JSAMPLE*>(rgb.data() + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

Y_Pixmap::Y_Pixmap(int width, int height)
{
    // A size refused here is not reported: the members keep their declared defaults, and the
    // caller has to check the result. Accepted pictures start out black.
    if (width > 0 && height > 0 && static_cast<std::int64_t>(width) * height <= GetMaxPixels()) {
        m_width = width;
        m_height = height;
        m_rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    }
}

Y_Pixmap::RGB Y_Pixmap::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
    // At width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 3;
    return {m_rgb[i], m_rgb[i + 1], m_rgb[i + 2]};
}

void Y_Pixmap::SetPixel(int x, int y, const RGB& colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 3;
    m_rgb[i] = colour.r;
    m_rgb[i + 1] = colour.g;
    m_rgb[i + 2] = colour.b;
}

std::int64_t Y_Pixmap::GetMaxPixels()
{
    // Read anew on each call, so a changed setting applies to the next picture. A missing,
    // unreadable, zero or negative value falls back to the default.
    if (Y_Settings* settings = YGetSettings()) {
        if (ISystemSettings* system = settings->GetSystemSetting(); system && system->HasValue(SettingMaxPixels)) {
            long long v = 0;
            if (system->GetValue(SettingMaxPixels).ToInt64(v) && v > 0) return v;
        }
    }
    return DefaultMaxPixels;
}

bool Y_Pixmap::LoadFromArchiveRaw(Y_Error& error, const Y_LStringW& type, Y_Archive& archive, Y_ArchiveInfo* /*info*/)
{
    if (!IsJpegType(type)) {
        *this = Y_Pixmap();
        error.AddTailErrKey("YUI_ERR_PICTURE_FORMAT", {type});
        return false;
    }
    const auto& bytes = archive.GetBytes();
    const std::size_t start = archive.GetReadPosition();
    // Decodes the archive's bytes in place from the read position; the position is moved only
    // after success, by reading the rest into a throwaway buffer.
    const bool ok = LoadFromBytes(error, bytes.data() + start, bytes.size() - start);
    if (ok) {
        // The picture took the rest of the archive.
        std::vector<std::uint8_t> rest(bytes.size() - start);
        if (!rest.empty()) archive.LoadRaw(rest.data(), rest.size());
    }
    return ok;
}

bool Y_Pixmap::LoadFromBytes(Y_Error& error, const std::uint8_t* data, std::size_t size)
{
    *this = Y_Pixmap();
    if (data == nullptr || size == 0) {
        error.AddTailErrKey("YUI_ERR_PICTURE_EMPTY");
        return false;
    }
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    // Decoding goes into locals, so a failure leaves this picture empty and not half filled; the
    // old picture is gone either way.
    if (!DecodeJpeg(data, size, GetMaxPixels(), rgb, width, height, error)) return false;
    m_width = width;
    m_height = height;
    m_rgb = std::move(rgb);
    return true;
}

bool Y_Pixmap::EncodeJpeg(std::vector<std::uint8_t>& bytes, Y_Error& error, int quality) const
{
    if (IsEmpty()) {
        error.AddTailErrKey("YUI_ERR_PICTURE_EMPTY");
        return false;
    }
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    // Starting from null makes libjpeg allocate the buffer with malloc, which is why it is
    // released with free.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool ok = EncodeJpegRaw(m_rgb, m_width, m_height, quality, out, outSize, error);
    if (ok && out) bytes.assign(out, out + outSize);
    std::free(out);
    return ok;
}

bool Y_Pixmap::SaveToArchiveRaw(Y_Error& error, const Y_LStringW& type, Y_Archive& archive, int quality) const
{
    if (!IsJpegType(type)) {
        error.AddTailErrKey("YUI_ERR_PICTURE_FORMAT", {type});
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // Encoded in full before anything is stored, so a failed encoding adds nothing to the archive.
    if (!EncodeJpeg(bytes, error, quality)) return false;
    archive.StoreRaw(bytes.data(), bytes.size());
    return true;
}

bool Y_Pixmap::Save(const Y_LStringW& fileName, Y_Error& error) const
{
    // The last dot counts: a.b.jpg gives .jpg. A name without a dot gives an empty type, which is
    // refused.
    const int dot = fileName.ReverseFind(U'.');
    const Y_LStringW type = dot >= 0 ? fileName.Mid(dot) : Y_LStringW();
    if (!IsJpegType(type)) {
        error.AddTailErrKey("YUI_ERR_PICTURE_FORMAT", {type});
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // Comes before the file is opened, since opening truncates it; a failed encoding leaves an
    // existing file as it was.
    if (!EncodeJpeg(bytes, error)) return false;
    std::ofstream out(fileName.str(), std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream buffers its output, so a full disk may only show at the flush.
    if (!out || !out.flush()) {
        error.AddTailErrKey("YUI_ERR_PICTURE_WRITE", {fileName});
        return false;
    }
    return true;
}
