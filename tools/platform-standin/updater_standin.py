"""What the stand-in adds for the updater vemoUpdate: the SHA-256 of every file of the package
answer, and redirects, so that a test can send the updater's downloads round one or more 302s.

Imported by standin.py; every function here takes the stand-in's State (or a request handler)."""
import hashlib
import os
import urllib.parse


class Package:
    """How /api/PlatformApi/Package answers: 'file' (the SHA-256 of the file on the file server),
    'bad' (a SHA-256 that fits no file) or 'none' (no SHA-256, as older platforms answer); and
    through how many redirects each address leads (0: the file's own address)."""
    sha = 'file'
    redirects = 0


def sha256_of(path):
    digest = hashlib.sha256()
    try:
        with open(path, 'rb') as f:
            for block in iter(lambda: f.read(1 << 16), b''):
                digest.update(block)
    except OSError:
        return None
    return digest.hexdigest()


def redirect_address(st, target, hops):
    """An address that answers 302 hops times before it reaches target (an absolute address)."""
    return '%s/redirect?%s' % (st.base, urllib.parse.urlencode({'to': target, 'hops': hops}))


def package_info(st, relative_urls):
    """The "Info" array of the package answer for update_url values relative to the file server."""
    info = []
    for rel in relative_urls:
        address = st.files_base + '/' + urllib.parse.quote(rel)
        entry = {'update_url': address if Package.redirects <= 0
                 else redirect_address(st, address, Package.redirects)}
        if Package.sha != 'none':
            digest = sha256_of(os.path.join(st.files_dir, *rel.split('/')))
            if digest is not None:
                entry['sha256'] = '0' * 64 if Package.sha == 'bad' else digest
        info.append(entry)
    return info


def control(params):
    """/_control?package_sha=file|bad|none and /_control?package_redirects=N; reset=1 brings both
    back. Returns the answer, or None when the request is not ours."""
    if 'package_sha' in params or 'package_redirects' in params:
        sha = params.get('package_sha', Package.sha) or 'file'
        hops = params.get('package_redirects', str(Package.redirects)) or '0'
        if sha not in ('file', 'bad', 'none') or not hops.isdigit():
            return 400, {'Code': 1, 'Message': 'package_sha must be file, bad or none; '
                                               'package_redirects a number'}
        Package.sha = sha
        Package.redirects = int(hops)
        return 200, {'Code': 0, 'package_sha': Package.sha, 'package_redirects': Package.redirects}
    if params.get('reset'):
        Package.sha = 'file'
        Package.redirects = 0
    return None


def route(handler, path, params, fault, head):
    """/redirect?to=ADDRESS&hops=N: 302 to the same with N-1 hops, the last one to ADDRESS as it
    stands (relative, absolute or of another scheme). False when the path is not ours."""
    if path != '/redirect':
        return False
    target = params.get('to', '')
    hops = params.get('hops', '1')
    hops = int(hops) if hops.isdigit() else 1
    if hops > 1:
        location = '/redirect?' + urllib.parse.urlencode({'to': target, 'hops': hops - 1})
    else:
        location = target
    handler.send(302, b'', headers={'Location': location}, fault=fault, head=head)
    return True


def make_update_files(st):
    """The files of update 23 (js_software_version): the new main program, a harmless script that
    says which version started, in its output and in "vemo-started.txt" of the folder it runs in,
    and the notes of the update."""
    upd = os.path.join(st.files_dir, 'update', '23')
    os.makedirs(upd, exist_ok=True)
    with open(os.path.join(upd, 'vemoNew'), 'wb') as f:
        f.write(b'#!/bin/sh\necho "vemo 2.3.1.0 (stand-in update)" | tee -a vemo-started.txt\n')
    with open(os.path.join(upd, '更新说明.txt'), 'w', encoding='utf-8') as f:
        f.write('版本 2.3.1.0：修正若干问题。\n')
