/* A file system that passes a folder through as a Windows-like network drive shows it: no hard
 * links (link() fails with EPERM, or with ENOSYS in the mode "enosys"), and a file that some
 * process has open cannot be removed or renamed, nor replaced by a rename (EBUSY).
 *
 * Usage: fribo_netz_ohne_links <folder> <mount point> eperm|enosys [FUSE options...]
 */
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE

#include <fuse.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

/* The folder's absolute path, without a trailing slash unless it is the root. Set once by main
   before FUSE starts and only read afterwards, so the handlers use it without a lock. */
static char quelle[PATH_MAX];
/* Kept as a positive errno value; ol_link negates it, as FUSE expects errors from a handler. */
static int link_fehler = EPERM;

/* The files open through this mount, by inode: how many times each. */
struct offen {
    dev_t geraet;
    ino_t knoten;
    int anzahl;
    struct offen* naechste;
};
/* Head of the list, guarded by offene_sperre because FUSE may run handlers in several threads at
   once. An entry stays only while its count is above zero. */
static struct offen* offene = NULL;
static pthread_mutex_t offene_sperre = PTHREAD_MUTEX_INITIALIZER;

/* Adds um to the count of one inode: merke passes 1, ol_release passes -1. A file opened twice
   goes 1, 2, then 1 after the first release, and at the second its entry is removed. */
static void zaehle(dev_t geraet, ino_t knoten, int um) {
    pthread_mutex_lock(&offene_sperre);
    struct offen** stelle = &offene;
    /* The walk holds the address of the link rather than the node, so appending and unhooking work
       the same at the head, in the middle and at the end. */
    while (*stelle && ((*stelle)->geraet != geraet || (*stelle)->knoten != knoten))
        stelle = &(*stelle)->naechste;
    /* Only an opening makes an entry; a decrement for an unknown inode changes nothing. */
    if (!*stelle && um > 0) {
        *stelle = calloc(1, sizeof **stelle);
        (*stelle)->geraet = geraet;
        (*stelle)->knoten = knoten;
    }
    if (*stelle) {
        (*stelle)->anzahl += um;
        /* ist_offen asks only whether an entry exists, not for its count, so an entry left at zero
           would keep the file busy, and later perhaps another file that gets the same inode
           number. */
        if ((*stelle)->anzahl <= 0) {
            struct offen* weg = *stelle;
            *stelle = weg->naechste;
            free(weg);
        }
    }
    pthread_mutex_unlock(&offene_sperre);
}

/* FUSE hands over paths that begin with a slash, so the two are joined without one: "/srv/a" and
   "/x.txt" give "/srv/a/x.txt". ziel must hold PATH_MAX bytes. */
static void voll(char* ziel, const char* pfad) {
    snprintf(ziel, PATH_MAX, "%s%s", quelle, pfad);
}

/* Whether the file at the (full) path is open through this mount. */
static int ist_offen(const char* voller_pfad) {
    struct stat st;
    /* A path that does not exist counts as not open, which lets ol_rename move a file to a new
       name. */
    if (lstat(voller_pfad, &st) != 0)
        return 0;
    pthread_mutex_lock(&offene_sperre);
    int offen = 0;
    for (struct offen* o = offene; o; o = o->naechste)
        if (o->geraet == st.st_dev && o->knoten == st.st_ino)
            offen = 1;
    pthread_mutex_unlock(&offene_sperre);
    return offen;
}

static void* ol_init(struct fuse_conn_info* verbindung, struct fuse_config* einstellung) {
    (void)verbindung;
    /* Passes on the inode numbers of the folder itself instead of ones libfuse makes up. */
    einstellung->use_ino = 1;
    /* A removal goes to the folder at once, never to a hidden name. */
    einstellung->hard_remove = 1;
    return NULL;
}

static int ol_getattr(const char* pfad, struct stat* st, struct fuse_file_info* fi) {
    if (fi)
        return fstat((int)fi->fh, st) == 0 ? 0 : -errno;
    char v[PATH_MAX];
    voll(v, pfad);
    return lstat(v, st) == 0 ? 0 : -errno;
}

static int ol_readdir(const char* pfad, void* puffer, fuse_fill_dir_t fuelle, off_t versatz,
                      struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
    (void)versatz;
    (void)fi;
    (void)flags;
    char v[PATH_MAX];
    voll(v, pfad);
    DIR* ordner = opendir(v);
    if (!ordner)
        return -errno;
    struct dirent* eintrag;
    /* Offset 0 in each call tells FUSE that the whole listing comes in one go, which is why
       versatz can be ignored. */
    while ((eintrag = readdir(ordner)) != NULL)
        if (fuelle(puffer, eintrag->d_name, NULL, 0, 0))
            break;
    closedir(ordner);
    return 0;
}

/* The common end of ol_open and ol_create: counts the file as open and keeps the descriptor in fh,
   where the later handlers find it. A failed open is not counted, and its errno is still the one
   open set. */
static int merke(int fd, struct fuse_file_info* fi) {
    if (fd < 0)
        return -errno;
    struct stat st;
    fstat(fd, &st);
    zaehle(st.st_dev, st.st_ino, 1);
    fi->fh = (uint64_t)fd;
    return 0;
}

static int ol_open(const char* pfad, struct fuse_file_info* fi) {
    char v[PATH_MAX];
    voll(v, pfad);
    return merke(open(v, fi->flags & ~O_NOFOLLOW), fi);
}

static int ol_create(const char* pfad, mode_t modus, struct fuse_file_info* fi) {
    char v[PATH_MAX];
    voll(v, pfad);
    return merke(open(v, fi->flags, modus), fi);
}

/* Comes once for each successful open, when the last copy of that descriptor is closed, so
   duplicated descriptors do not upset the count. The inode has to be read before close, while fd
   is still valid. */
static int ol_release(const char* pfad, struct fuse_file_info* fi) {
    (void)pfad;
    struct stat st;
    const int fd = (int)fi->fh;
    if (fstat(fd, &st) == 0)
        zaehle(st.st_dev, st.st_ino, -1);
    close(fd);
    return 0;
}

static int ol_read(const char* pfad, char* puffer, size_t anzahl, off_t versatz,
                   struct fuse_file_info* fi) {
    (void)pfad;
    /* The offset goes with the call, so parallel reads through one handle do not move a shared
       file position. */
    const ssize_t n = pread((int)fi->fh, puffer, anzahl, versatz);
    return n < 0 ? -errno : (int)n;
}

static int ol_write(const char* pfad, const char* puffer, size_t anzahl, off_t versatz,
                    struct fuse_file_info* fi) {
    (void)pfad;
    const ssize_t n = pwrite((int)fi->fh, puffer, anzahl, versatz);
    return n < 0 ? -errno : (int)n;
}

static int ol_fsync(const char* pfad, int nur_daten, struct fuse_file_info* fi) {
    (void)pfad;
    const int ergebnis = nur_daten ? fdatasync((int)fi->fh) : fsync((int)fi->fh);
    return ergebnis == 0 ? 0 : -errno;
}

static int ol_unlink(const char* pfad) {
    char v[PATH_MAX];
    voll(v, pfad);
    /* Plain unlink would succeed here and leave the open file without a name; the check makes it
       fail as on the drive imitated. */
    if (ist_offen(v))
        return -EBUSY;
    return unlink(v) == 0 ? 0 : -errno;
}

static int ol_rename(const char* alt, const char* neu, unsigned int flags) {
    /* Flags such as RENAME_NOREPLACE or RENAME_EXCHANGE ask for something plain rename cannot do,
       so they are refused rather than ignored. */
    if (flags)
        return -EINVAL;
    char a[PATH_MAX], n[PATH_MAX];
    voll(a, alt);
    voll(n, neu);
    /* Either side blocks the move: putting a finished temporary file over a ranking that a reader
       still has open gives EBUSY, and both files stay as they were. */
    if (ist_offen(a) || ist_offen(n))
        return -EBUSY;
    return rename(a, n) == 0 ? 0 : -errno;
}

static int ol_link(const char* alt, const char* neu) {
    (void)alt;
    (void)neu;
    return -link_fehler;
}

static int ol_mkdir(const char* pfad, mode_t modus) {
    char v[PATH_MAX];
    voll(v, pfad);
    return mkdir(v, modus) == 0 ? 0 : -errno;
}

static int ol_rmdir(const char* pfad) {
    char v[PATH_MAX];
    voll(v, pfad);
    return rmdir(v) == 0 ? 0 : -errno;
}

static int ol_truncate(const char* pfad, off_t laenge, struct fuse_file_info* fi) {
    if (fi)
        return ftruncate((int)fi->fh, laenge) == 0 ? 0 : -errno;
    char v[PATH_MAX];
    voll(v, pfad);
    return truncate(v, laenge) == 0 ? 0 : -errno;
}

static int ol_chmod(const char* pfad, mode_t modus, struct fuse_file_info* fi) {
    if (fi)
        return fchmod((int)fi->fh, modus) == 0 ? 0 : -errno;
    char v[PATH_MAX];
    voll(v, pfad);
    return chmod(v, modus) == 0 ? 0 : -errno;
}

static int ol_chown(const char* pfad, uid_t nutzer, gid_t gruppe, struct fuse_file_info* fi) {
    if (fi)
        return fchown((int)fi->fh, nutzer, gruppe) == 0 ? 0 : -errno;
    char v[PATH_MAX];
    voll(v, pfad);
    return lchown(v, nutzer, gruppe) == 0 ? 0 : -errno;
}

static int ol_utimens(const char* pfad, const struct timespec zeiten[2],
                      struct fuse_file_info* fi) {
    if (fi)
        return futimens((int)fi->fh, zeiten) == 0 ? 0 : -errno;
    char v[PATH_MAX];
    voll(v, pfad);
    /* Changes the times of a symbolic link itself, as ol_chown does with the owner. AT_FDCWD has
       no effect because v is absolute. */
    return utimensat(AT_FDCWD, v, zeiten, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

static int ol_statfs(const char* pfad, struct statvfs* st) {
    char v[PATH_MAX];
    voll(v, pfad);
    return statvfs(v, st) == 0 ? 0 : -errno;
}

/* Neither symlink nor readlink is set, so symbolic links can be neither made nor read through the
   mount. */
static const struct fuse_operations operationen = {
    .init = ol_init,
    .getattr = ol_getattr,
    .readdir = ol_readdir,
    .open = ol_open,
    .create = ol_create,
    .release = ol_release,
    .read = ol_read,
    .write = ol_write,
    .fsync = ol_fsync,
    .unlink = ol_unlink,
    .rename = ol_rename,
    .link = ol_link,
    .mkdir = ol_mkdir,
    .rmdir = ol_rmdir,
    .truncate = ol_truncate,
    .chmod = ol_chmod,
    .chown = ol_chown,
    .utimens = ol_utimens,
    .statfs = ol_statfs,
};

int main(int argc, char** argv) {
    if (argc < 4 || (strcmp(argv[3], "eperm") != 0 && strcmp(argv[3], "enosys") != 0)) {
        fprintf(stderr, "usage: %s <folder> <mount point> eperm|enosys [FUSE options...]\n",
                argv[0]);
        return 2;
    }
    /* Made absolute before fuse_main, which changes to the root directory when it goes into the
       background; a relative folder would then no longer be found. */
    if (!realpath(argv[1], quelle)) {
        perror(argv[1]);
        return 2;
    }
    link_fehler = strcmp(argv[3], "enosys") == 0 ? ENOSYS : EPERM;
    /* The FUSE arguments: the program's name, the mount point, then the options given. */
    char* argumente[64];
    int anzahl = 0;
    argumente[anzahl++] = argv[0];
    argumente[anzahl++] = argv[2];
    /* Stops at 63 so that the closing NULL still has a place. "prog /srv/a /mnt eperm -f" becomes
       "prog /mnt -f" with anzahl 3: folder and mode are not meant for FUSE. */
    for (int i = 4; i < argc && anzahl < 63; ++i)
        argumente[anzahl++] = argv[i];
    argumente[anzahl] = NULL;
    return fuse_main(anzahl, argumente, &operationen, NULL);
}
