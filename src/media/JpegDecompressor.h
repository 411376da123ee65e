#pragma once
// A TurboJPEG decompressor handle, one per thread (keep it thread_local).
// A handle that stopped on an error must be dropped with Reset(): after a
// failed header read TurboJPEG keeps the half-read state and misreads the
// next file given to the same handle.
#include <turbojpeg.h>

namespace mivo {

class JpegDecompressor {
public:
    JpegDecompressor() = default;
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;
    ~JpegDecompressor() { Reset(); }
    tjhandle Handle() {
        if (!handle_) handle_ = tjInitDecompress();
        return handle_;
    }
    void Reset() {
        if (handle_) tjDestroy(handle_);
        handle_ = nullptr;
    }

private:
    tjhandle handle_ = nullptr;
};

}  // namespace mivo
