/* Loaded before umockdev's preload library in the programs that run beside
 * the emulated camera. umockdev 0.17 does not follow dup() of an emulated
 * device's descriptor (the copy answers every ioctl with ENOTTY), and it keeps
 * at most 50 emulated descriptors open (one more aborts the program). So:
 *  - dup() of a video node's descriptor opens the node again, which gives the
 *    copy its own connection to the emulated camera (the camera keeps its
 *    state per device, not per descriptor, so the copy behaves the same);
 *  - opening more than kMaxOpen video nodes at once fails with EMFILE;
 *  - closing a video node's descriptor tells the camera first (a request
 *    numbered as kClosingRequest in UvcDevice.h): umockdev lets go of the
 *    descriptor's connection only some time after close(), and a driver
 *    drops the descriptor's priority and buffers at once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

enum { kMaxFd = 4096, kMaxOpen = 40 };

static char* g_paths[kMaxFd];
static int g_open;
static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;

static int IsVideoNode(const char* path) { return path && strncmp(path, "/dev/video", 10) == 0; }

static void Remember(int fd, const char* path) {
    if (fd < 0 || fd >= kMaxFd) return;
    pthread_mutex_lock(&g_lock);
    if (!g_paths[fd]) ++g_open;
    free(g_paths[fd]);
    g_paths[fd] = strdup(path);
    pthread_mutex_unlock(&g_lock);
}

static void Forget(int fd) {
    if (fd < 0 || fd >= kMaxFd) return;
    pthread_mutex_lock(&g_lock);
    if (g_paths[fd]) --g_open;
    free(g_paths[fd]);
    g_paths[fd] = NULL;
    pthread_mutex_unlock(&g_lock);
}

static int TooMany(void) {
    pthread_mutex_lock(&g_lock);
    const int full = g_open >= kMaxOpen;
    pthread_mutex_unlock(&g_lock);
    return full;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static int OpenCommon(int (*next)(const char*, int, ...), const char* path, int flags, mode_t mode) {
    if (IsVideoNode(path) && TooMany()) {
        errno = EMFILE;
        return -1;
    }
    const int fd = next(path, flags, mode);
    if (fd >= 0 && IsVideoNode(path)) Remember(fd, path);
    return fd;
}

static mode_t ModeArg(int flags, va_list ap) {
    return (flags & (O_CREAT | __O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
}

int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = ModeArg(flags, ap);
    va_end(ap);
    return OpenCommon(NEXT(open), path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = ModeArg(flags, ap);
    va_end(ap);
    return OpenCommon(NEXT(open64), path, flags, mode);
}

int __open_2(const char* path, int flags) { return open(path, flags); }
int __open64_2(const char* path, int flags) { return open64(path, flags); }

int close(int fd) {
    int video = 0;
    if (fd >= 0 && fd < kMaxFd) {
        pthread_mutex_lock(&g_lock);
        video = g_paths[fd] != NULL;
        pthread_mutex_unlock(&g_lock);
    }
    if (video) {
        const int saved = errno;
        ioctl(fd, _IO('V', 0xE5));  /* kClosingRequest */
        errno = saved;
    }
    Forget(fd);
    return NEXT(close)(fd);
}

int dup(int fd) {
    char* path = NULL;
    if (fd >= 0 && fd < kMaxFd) {
        pthread_mutex_lock(&g_lock);
        if (g_paths[fd]) path = strdup(g_paths[fd]);
        pthread_mutex_unlock(&g_lock);
    }
    if (!path) return NEXT(dup)(fd);
    const int flags = fcntl(fd, F_GETFL);
    const int copy = open(path, (flags < 0 ? O_RDWR : flags) & ~(O_CREAT | O_TRUNC | O_EXCL));
    free(path);
    return copy;
}
