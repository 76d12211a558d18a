// The yardstick for finding pauses: libmpg123 opens the file and decodes every frame to 16-bit
// samples at its own rate and channel count, as a program that plays it would.
#include <mpg123.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mpg123-decode FILE\n");
        return 2;
    }
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle || mpg123_open(handle, argv[1]) != MPG123_OK) {
        std::fprintf(stderr, "mpg123-decode: %s: %s\n", argv[1],
                     handle ? mpg123_strerror(handle) : mpg123_plain_strerror(error));
        mpg123_delete(handle);
        return 1;
    }
    long long bytes = 0;
    for (;;) {
        off_t frame = 0;
        unsigned char* audio = nullptr;
        size_t size = 0;
        const int status = mpg123_decode_frame(handle, &frame, &audio, &size);
        if (status == MPG123_NEW_FORMAT)
            continue;
        if (status != MPG123_OK)
            break;
        bytes += static_cast<long long>(size);
    }
    std::printf("%lld bytes of sound\n", bytes);
    mpg123_close(handle);
    mpg123_delete(handle);
    return 0;
}
