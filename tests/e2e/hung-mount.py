#!/usr/bin/python3
"""A file system that serves a folder as it is, except that reading the files named never
answers: the read waits, as on a network mount whose server has gone, until the file system is
unmounted or the wait's own bound (ten minutes) ends it. Everything else (looking up, listing,
opening, writing, renaming) answers at once, so only the reads meet the hang.

    hung-mount.py FOLDER MOUNTPOINT NAME...

Runs in the foreground until unmounted; the caller unmounts it (fusermount -u -z).
"""
import errno
import os
import sys
import threading

from fusepy import FUSE, FuseOSError, Operations


class HungReads(Operations):
    def __init__(self, root, hung):
        self.root = root
        self.hung = set(hung)
        self.never = threading.Event()

    def _full(self, path):
        return os.path.join(self.root, path.lstrip('/'))

    def getattr(self, path, fh=None):
        try:
            st = os.lstat(self._full(path))
        except OSError as e:
            raise FuseOSError(e.errno)
        keys = ('st_atime', 'st_ctime', 'st_gid', 'st_mode', 'st_mtime', 'st_nlink', 'st_size', 'st_uid')
        return {k: getattr(st, k) for k in keys}

    def readdir(self, path, fh):
        return ['.', '..'] + os.listdir(self._full(path))

    def access(self, path, mode):
        if not os.access(self._full(path), mode):
            raise FuseOSError(errno.EACCES)

    def statfs(self, path):
        st = os.statvfs(self._full(path))
        keys = ('f_bavail', 'f_bfree', 'f_blocks', 'f_bsize', 'f_favail', 'f_ffree', 'f_files', 'f_flag',
                'f_frsize', 'f_namemax')
        return {k: getattr(st, k) for k in keys}

    def open(self, path, flags):
        return os.open(self._full(path), flags & ~(os.O_CREAT | os.O_EXCL))

    def create(self, path, mode, fi=None):
        return os.open(self._full(path), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, mode)

    def read(self, path, size, offset, fh):
        if os.path.basename(path) in self.hung:
            self.never.wait(600)
            raise FuseOSError(errno.EIO)
        os.lseek(fh, offset, os.SEEK_SET)
        return os.read(fh, size)

    def write(self, path, data, offset, fh):
        os.lseek(fh, offset, os.SEEK_SET)
        return os.write(fh, data)

    def truncate(self, path, length, fh=None):
        with open(self._full(path), 'r+b') as f:
            f.truncate(length)

    def flush(self, path, fh):
        return 0

    def fsync(self, path, datasync, fh):
        os.fsync(fh)

    def release(self, path, fh):
        os.close(fh)

    def mkdir(self, path, mode):
        os.mkdir(self._full(path), mode)

    def unlink(self, path):
        os.unlink(self._full(path))

    def rename(self, old, new):
        os.rename(self._full(old), self._full(new))

    def chmod(self, path, mode):
        os.chmod(self._full(path), mode)

    def utimens(self, path, times=None):
        os.utime(self._full(path), times)


if __name__ == '__main__':
    if len(sys.argv) < 4:
        sys.exit('usage: hung-mount.py FOLDER MOUNTPOINT NAME...')
    FUSE(HungReads(sys.argv[1], sys.argv[3:]), sys.argv[2], foreground=True, nothreads=False)
