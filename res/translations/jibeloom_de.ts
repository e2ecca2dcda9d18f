<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CommandLine</name>
    <message>
        <source>DM0 to DM3, HARM0 to HARM3 and Unity0 to Unity3, or a caption such as &quot;Death Match 1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the Vantelle folder DIR for this run, without storing it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the voice list (ID, tab, subtitle; one voice a line) and exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the twelve taunts (slot, blank, voice ID) and exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set taunts and save them as File &gt; Save does; more SLOT=ID may follow. SLOT is %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play the voice ID from the game&apos;s archive to its end, and exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sets the taunts of Vantelle and plays the game&apos;s voice lines.
Without options, the window opens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More taunts for --set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown option: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose one of --list, --show, --set and --play, not %1 and %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--game-folder needs the Vantelle folder&apos;s name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--play %1: &apos;%1&apos; is not a voice ID.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--set %1: give a slot and a voice ID as SLOT=ID.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--set %1: there is no taunt slot &apos;%2&apos;. The slots are %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--set %1: &apos;%2&apos; is not a voice ID.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--set %1: %2 is already set by %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 the output could not be written, 2 wrong arguments,
3 no game folder, 4 the taunts were not saved, 5 the taunts could not be read,
6 the voice could not be played.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>No Vantelle folder is known yet. Please locate your Vantelle Folder with --game-folder DIR.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write the output: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Vantelle folder &apos;%1&apos; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; did not come to its end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 See --help.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Could not write &apos;%1&apos;: %2 holds no voice ID.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write &apos;%1&apos;: the game (or another program) kept changing it while Jibeloom saved; nothing was saved. Try again once the game has closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not read &apos;%1&apos;: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write &apos;%1&apos;: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no game folder is set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is not in the game folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>permission was denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its path is too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its path goes through too many symbolic links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a part of its path is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is %1, larger than the limit of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it would be %1, larger than the limit of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is larger than the limit of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it cannot be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is not enough memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file changed while it was being saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its contents are not in the settings format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File: &apos;%1&apos; is damaged; some voices may be missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error opening: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error opening: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too many symbolic links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice cannot be played: %1 could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice cannot be played: %1 is not a valid archive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice cannot be played: no Vantelle folder is known.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File: &apos;%1&apos; does not appear to be a Valid Rez File!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice %1 is not in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; is too large to play: %2 bytes, more than 64 MiB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error writing temp File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be played: the sound system could not be started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be played: a part of the sound system is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; is not a WAV file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No sound output was found, so the voice cannot be heard: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no sound device answered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be played.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; stopped: its sound is damaged, or the sound device failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subtitles from your copy of Vantelle (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds no Vantelle game (no %2, no %3). Use it anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 is not a regular file; Jibeloom neither reads the game folder from it nor stores one in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jibeloom could not store the game folder in %1: %2; it is used for this run only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Locate Your Vantelle Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is empty: its line in %2 was left as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has no line in %2: its value was not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder of %1 cannot be written to, so the file was rewritten in place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 had 1 other name (a hard link); it keeps the old content.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 had %2 other names (hard links); they keep the old content.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taunt Settings Applied to &apos;Vantelle&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The taunt settings could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the changes to your taunts?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TauntSlots</name>
    <message>
        <source>%1 Taunt %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Death Match Taunts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taunt 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taunt 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taunt 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taunt 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Harm Taunts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unity Taunts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>jibeloom::CAboutDlg</name>
    <message>
        <source>About Jibeloom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Built on Qt %1 and GStreamer:
qt.io, gstreamer.freedesktop.org</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>jibeloom::CTauntDlg</name>
    <message>
        <source>Playing %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Jibeloom...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re running Jibeloom for the First Time.<byte value="xd"/>
Please locate your Vantelle Folder: the folder that holds autoexec.cfg and Vantelle2.rez.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No game folder: choose it with File &gt; Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No voice is selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set %1 to the selected voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Voice Locator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type a voice ID, or words of its subtitle to search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play the selected voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the voice that is playing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Jibeloom</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>jibeloom::CVoiceListModel</name>
    <message>
        <source>%1 holds no voice %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
