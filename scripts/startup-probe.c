/* Starts a program and reports how long its first window took to be mapped and how much memory
 * it holds: startup-probe SETTLE_MS PROGRAM [ARGS...] prints
 * "map_ms rss_map_kb rss_kb hwm_kb cpu_map_ms", the memory read once at the map and again
 * SETTLE_MS later, and the CPU time all the program's threads had used by the map (which moves
 * less than the map time when other work shares the machine). Run on a display with no window
 * manager, so a top-level window's map reaches the root window's substructure events. */
#define _POSIX_C_SOURCE 200809L
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long status_kb(pid_t pid, const char* field) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    const size_t n = strlen(field);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, field, n) == 0 && line[n] == ':') kb = strtol(line + n + 1, NULL, 10);
    fclose(f);
    return kb;
}

/* The CPU time of every thread of `pid`, from the scheduler's own count in nanoseconds. */
static double cpu_ms(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(path);
    if (!tasks) return -1;
    double ms = 0;
    struct dirent* t;
    while ((t = readdir(tasks))) {
        if (t->d_name[0] == '.') continue;
        char stat[128];
        snprintf(stat, sizeof stat, "/proc/%d/task/%.20s/schedstat", (int)pid, t->d_name);
        FILE* f = fopen(stat, "r");
        if (!f) continue;
        unsigned long long ns = 0;
        if (fscanf(f, "%llu", &ns) == 1) ms += (double)ns / 1e6;
        fclose(f);
    }
    closedir(tasks);
    return ms;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: startup-probe SETTLE_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const int settle = atoi(argv[1]);
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "startup-probe: no display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t ck =
        xcb_change_window_attributes_checked(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_request_check(c, ck));

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double mapped = -1;
    xcb_generic_event_t* e;
    while (mapped < 0 && (e = xcb_wait_for_event(c))) {
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) mapped = now_ms() - start;
        free(e);
    }
    const long rssAtMap = status_kb(pid, "VmRSS");
    const double cpuAtMap = cpu_ms(pid);
    const struct timespec wait = {settle / 1000, (long)(settle % 1000) * 1000000L};
    nanosleep(&wait, NULL);
    const long rss = status_kb(pid, "VmRSS");
    const long hwm = status_kb(pid, "VmHWM");
    kill(pid, SIGTERM);
    int st = 0;
    waitpid(pid, &st, 0);
    xcb_disconnect(c);
    if (mapped < 0) return 1;
    printf("%.1f %ld %ld %ld %.1f\n", mapped, rssAtMap, rss, hwm, cpuAtMap);
    return 0;
}
