#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
"""Builds the Windows Installer package of the game with Debian's wixl.

Usage: msi.py STAGED_DIR VERSION ICON OUTPUT.msi

STAGED_DIR holds the files to install, as CPack stages them (metrolle.exe at
its top). The package installs for every user of the computer (ALLUSERS=1)
into Program Files, silently with msiexec /i FILE /qn; one UpgradeCode for
every version makes a newer package replace an installed older one (a major
upgrade). The Start menu gets the folder Metrolle with the game, the guide and
the uninstaller; C:\\ProgramData\\Metrolle, the shared record folder, is made
and left in place on uninstall and upgrade (a permanent component), and the
Users group gets the right to change it. Every code the package carries is
derived from the version, and its file times and summary dates from
SOURCE_DATE_EPOCH, so one commit always gives the same bytes.
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import uuid
from xml.sax.saxutils import quoteattr

import olefile

# The one code that ties every version of the game together: never change it.
UPGRADE_CODE = uuid.UUID('6d1f7c38-2b9e-4f57-9c1a-0d3e5a8b7f42')
MANUFACTURER = 'Gli sviluppatori di Metrolle'
ITALIAN = '1040'
# Windows-1252 holds the Italian texts (è, à).
CODEPAGE = '1252'
NEWER_INSTALLED = 'È già installata una versione più recente di Metrolle.'
# Users (S-1-5-32-545), named by its SID: the name is the system language's.
USERS_MAY_CHANGE = '"[RECORDFOLDER]." /grant *S-1-5-32-545:(OI)(CI)M'


def code(*parts):
    """A GUID fixed by what it names, in the braces and capitals MSI wants."""
    name = '/'.join(parts)
    return '{%s}' % str(uuid.uuid5(UPGRADE_CODE, name)).upper()


def identifier(prefix, path):
    """An MSI identifier for a staged path: letters, digits, dots, _."""
    clean = re.sub(r'[^A-Za-z0-9_.]', '_', path)
    return '%s_%s' % (prefix, clean) if len(clean) < 60 else '%s_%s' % (
        prefix, uuid.uuid5(UPGRADE_CODE, path).hex)


def directory_xml(staged, relative, lines, components, depth):
    """The Directory and Component elements of one staged folder."""
    folder = os.path.join(staged, relative)
    indent = '  ' * depth
    for name in sorted(os.listdir(folder)):
        path = os.path.join(relative, name) if relative else name
        full = os.path.join(staged, path)
        if os.path.isdir(full):
            lines.append('%s<Directory Id=%s Name=%s>' % (
                indent, quoteattr(identifier('d', path)), quoteattr(name)))
            directory_xml(staged, path, lines, components, depth + 1)
            lines.append('%s</Directory>' % indent)
            continue
        component = identifier('c', path)
        components.append(component)
        # One file a component, keyed by its path: Windows Installer's rule.
        lines.append('%s<Component Id=%s Guid=%s Win64="yes">' % (
            indent, quoteattr(component), quoteattr(code('file', path))))
        lines.append('%s  <File Id=%s Name=%s Source=%s KeyPath="yes"/>' % (
            indent, quoteattr(identifier('f', path)), quoteattr(name),
            quoteattr(full)))
        lines.append('%s</Component>' % indent)


def installed_kib(staged):
    """The installed files' size in KiB, as the installed programs list it
    (EstimatedSize): each file rounded up to a whole 4 KiB block."""
    total = 0
    for root, _, names in os.walk(staged):
        for name in names:
            size = os.path.getsize(os.path.join(root, name))
            total += (size + 4095) // 4096 * 4
    return total


def wxs(staged, version, icon):
    """The package's WiX source."""
    files, components = [], []
    directory_xml(staged, '', files, components, 5)
    files = '\n'.join(files)
    refs = '\n'.join('      <ComponentRef Id=%s/>' % quoteattr(c)
                     for c in components + ['StartMenu', 'RecordFolder'])
    return f'''<?xml version="1.0" encoding="windows-1252"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="{code('product', version)}" Name="Metrolle" Version="{version}"
      Language="{ITALIAN}" Codepage="{CODEPAGE}" Manufacturer="{MANUFACTURER}"
      UpgradeCode="{{{str(UPGRADE_CODE).upper()}}}">
    <Package InstallerVersion="500" Compressed="yes" InstallScope="perMachine"
        Languages="{ITALIAN}" SummaryCodepage="{CODEPAGE}"
        Manufacturer="{MANUFACTURER}"
        Description="Metrolle {version}: esercizi di conversione tra le unità di lunghezza"/>
    <MajorUpgrade DowngradeErrorMessage="{NEWER_INSTALLED}"/>
    <Media Id="1" Cabinet="metrolle.cab" EmbedCab="yes"/>
    <Icon Id="metrolle.ico" SourceFile={quoteattr(icon)}/>
    <Property Id="ARPPRODUCTICON" Value="metrolle.ico"/>
    <Property Id="ARPNOMODIFY" Value="1"/>
    <Property Id="ARPSIZE" Value="{installed_kib(staged)}"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name="Metrolle">
{files}
        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder">
        <Directory Id="MENUFOLDER" Name="Metrolle">
          <Component Id="StartMenu" Guid="{code('start menu')}" Win64="yes">
            <Shortcut Id="GameShortcut" Name="Metrolle"
                Target="[INSTALLDIR]metrolle.exe" WorkingDirectory="INSTALLDIR"/>
            <Shortcut Id="GuideShortcut" Name="Guida per gli insegnanti"
                Target="[INSTALLDIR]LEGGIMI.txt"/>
            <Shortcut Id="UninstallShortcut" Name="Disinstalla Metrolle"
                Target="[System64Folder]msiexec.exe" Arguments="/x [ProductCode]"/>
            <RemoveFolder Id="RemoveMenuFolder" On="uninstall"/>
          </Component>
        </Directory>
      </Directory>
      <Directory Id="CommonAppDataFolder">
        <Directory Id="RECORDFOLDER" Name="Metrolle">
          <Component Id="RecordFolder" Guid="{code('record folder')}" Win64="yes"
              Permanent="yes">
            <CreateFolder/>
          </Component>
        </Directory>
      </Directory>
    </Directory>
    <Feature Id="Metrolle" Title="Metrolle" Level="1">
{refs}
    </Feature>
    <CustomAction Id="FindIcacls" Property="ICACLS"
        Value="[System64Folder]icacls.exe"/>
    <CustomAction Id="LetUsersChangeRecord" Property="ICACLS"
        ExeCommand={quoteattr(USERS_MAY_CHANGE)}
        Execute="deferred" Impersonate="no" Return="ignore"/>
    <InstallExecuteSequence>
      <!-- Numbered: wixl places a Before or After of its own in any order. -->
      <Custom Action="FindIcacls" Sequence="790">1</Custom>
      <Custom Action="LetUsersChangeRecord" After="CreateFolders">NOT REMOVE</Custom>
    </InstallExecuteSequence>
  </Product>
</Wix>
'''


def filetime(epoch):
    return (epoch + 11644473600) * 10000000


def fix_summary(msi, version, epoch):
    """wixl gives the package a random code and today's dates: put the
    version's code, the Italian template and SOURCE_DATE_EPOCH in their place
    (same lengths, so the stream is rewritten in place)."""
    ole = olefile.OleFileIO(msi, write_mode=True)
    stream = '\x05SummaryInformation'
    data = bytearray(ole.openstream(stream).read())
    # The property set's one section: its offset, then its properties.
    (offset,) = struct.unpack_from('<I', data, 44)
    (_, count) = struct.unpack_from('<II', data, offset)
    for i in range(count):
        pid, at = struct.unpack_from('<II', data, offset + 8 + 8 * i)
        at += offset
        (kind,) = struct.unpack_from('<I', data, at)
        if pid == 9 and kind == 30:  # PID_REVNUMBER: the package code
            size = struct.unpack_from('<I', data, at + 4)[0]
            new = code('package', version).encode('ascii') + b'\0'
            assert len(new) == size, 'package code of another length'
            data[at + 8:at + 8 + size] = new
        elif pid == 7 and kind == 30:  # PID_TEMPLATE
            size = struct.unpack_from('<I', data, at + 4)[0]
            old = bytes(data[at + 8:at + 8 + size]).rstrip(b'\0')
            new = re.sub(rb';\d+$', b';' + ITALIAN.encode(), old)
            assert len(new) == len(old), 'template of another length'
            data[at + 8:at + 8 + len(new)] = new
        elif pid in (12, 13) and kind == 64:  # created, last saved
            struct.pack_into('<Q', data, at + 4, filetime(epoch))
    ole.write_stream(stream, bytes(data))
    ole.close()


def main():
    staged, version, icon, output = sys.argv[1:5]
    epoch = int(os.environ.get('SOURCE_DATE_EPOCH', '0'))
    # The cabinet keeps each file's time.
    for root, dirs, names in os.walk(staged):
        for name in dirs + names:
            os.utime(os.path.join(root, name), (epoch, epoch),
                     follow_symlinks=False)
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, 'metrolle.wxs')
        with open(source, 'w', encoding='cp1252') as out:
            out.write(wxs(os.path.abspath(staged), version,
                          os.path.abspath(icon)))
        subprocess.run(['wixl', '-a', 'x64', '-o', output, source],
                       check=True)
    fix_summary(output, version, epoch)


if __name__ == '__main__':
    main()
