<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CommandLine</name>
    <message>
        <source>DM0 to DM3, HARM0 to HARM3 and Unity0 to Unity3, or the English name, such as &quot;Death Match 1&quot;</source>
        <translation>DM0 bis DM3, HARM0 bis HARM3 und Unity0 bis Unity3 oder der englische Name, etwa „Death Match 1“</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Use the Vantelle folder DIR for this run, without storing it.</source>
        <translation>Den Vantelle-Ordner DIR nur für diesen Aufruf verwenden, ohne ihn zu speichern.</translation>
    </message>
    <message>
        <source>Print the voice list (ID, tab, subtitle; one voice a line) and exit.</source>
        <translation>Die Liste der Sprachzeilen ausgeben (ID, Tabulator, Untertitel; eine Sprachzeile pro Zeile) und beenden.</translation>
    </message>
    <message>
        <source>Print the twelve taunts (slot, blank, voice ID) and exit.</source>
        <translation>Die zwölf Sprüche ausgeben (Platz, Leerzeichen, Sprachzeilen-ID) und beenden.</translation>
    </message>
    <message>
        <source>Set taunts and save them as File &gt; Save does; more SLOT=ID may follow. SLOT is %1.</source>
        <translation>Sprüche setzen und speichern wie Datei&#xa0;&gt;&#xa0;Speichern; weitere SLOT=ID dürfen folgen. SLOT ist %1.</translation>
    </message>
    <message>
        <source>Play the voice ID from the game&apos;s archive to its end, and exit.</source>
        <translation>Die Sprachzeile mit der ID ID aus dem Archiv des Spiels bis zu ihrem Ende abspielen und beenden.</translation>
    </message>
    <message>
        <source>Sets the taunts of Vantelle and plays the game&apos;s voice lines.
Without options, the window opens.</source>
        <translation>Setzt die Sprüche von Vantelle und spielt die Sprachzeilen des Spiels ab.
Ohne Optionen öffnet sich das Fenster.</translation>
    </message>
    <message>
        <source>More taunts for --set.</source>
        <translation>Weitere Sprüche für --set.</translation>
    </message>
    <message>
        <source>Unknown option: %1.</source>
        <translation>Unbekannte Option: %1.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Unbekannte Optionen: %1.</translation>
    </message>
    <message>
        <source>--game-folder needs the Vantelle folder&apos;s name.</source>
        <translation>--game-folder braucht den Namen des Vantelle-Ordners.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument „%1“.</translation>
    </message>
    <message>
        <source>--play %1: &apos;%1&apos; is not a voice ID.</source>
        <translation>--play %1: „%1“ ist keine Sprachzeilen-ID.</translation>
    </message>
    <message>
        <source>--set %1: give a slot and a voice ID as SLOT=ID.</source>
        <translation>--set %1: Geben Sie einen Platz und eine Sprachzeilen-ID als SLOT=ID an.</translation>
    </message>
    <message>
        <source>--set %1: there is no taunt slot &apos;%2&apos;. The slots are %3.</source>
        <translation>--set %1: Es gibt keinen Spruchplatz „%2“. Die Plätze sind %3.</translation>
    </message>
    <message>
        <source>--set %1: &apos;%2&apos; is not a voice ID.</source>
        <translation>--set %1: „%2“ ist keine Sprachzeilen-ID.</translation>
    </message>
    <message>
        <source>--set %1: %2 is already set by %3.</source>
        <translation>--set %1: %2 ist schon durch %3 gesetzt.</translation>
    </message>
    <message>
        <source>Print every installation of Vantelle found (folder, tab, where it was found; one a line) and exit.</source>
        <translation>Jede gefundene Installation von Vantelle ausgeben (Ordner, Tabulator, wo sie gefunden wurde; eine je Zeile) und beenden.</translation>
    </message>
    <message>
        <source>Choose one of --list, --show, --set, --play and --find-games, not %1 and %2.</source>
        <translation>Wählen Sie nur eine von --list, --show, --set, --play und --find-games, nicht %1 und %2.</translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 the output could not be written, 2 wrong arguments,
3 no game folder (for --find-games: no installation found), 4 the taunts were not
saved, 5 the taunts could not be read, 6 the voice could not be played.
</source>
        <translation>Exit-Status: 0 erledigt, 1 die Ausgabe ließ sich nicht schreiben, 2 falsche
Argumente, 3 kein Spielordner (bei --find-games: keine Installation gefunden),
4 die Sprüche wurden nicht gespeichert, 5 die Sprüche ließen sich nicht lesen,
6 die Sprachzeile ließ sich nicht abspielen.
</translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>No Vantelle folder is known yet. Please locate your Vantelle Folder with --game-folder DIR.</source>
        <translation>Noch ist kein Vantelle-Ordner bekannt. Bitte geben Sie Ihren Vantelle-Ordner mit --game-folder DIR an.</translation>
    </message>
    <message>
        <source>Could not start the window program &apos;%1&apos;: %2.</source>
        <translation>Das Fensterprogramm „%1“ ließ sich nicht starten: %2.</translation>
    </message>
    <message>
        <source>Could not write the output: %1.</source>
        <translation>Die Ausgabe ließ sich nicht schreiben: %1.</translation>
    </message>
    <message>
        <source>The Vantelle folder &apos;%1&apos; does not exist.</source>
        <translation>Der Vantelle-Ordner „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; did not come to its end.</source>
        <translation>Die Sprachzeile „%1“ wurde nicht bis zu ihrem Ende abgespielt.</translation>
    </message>
    <message>
        <source>%1 See --help.</source>
        <translation>%1 Siehe --help.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Could not write &apos;%1&apos;: %2 holds no voice ID.</source>
        <translation>„%1“ ließ sich nicht schreiben: %2 enthält keine Sprachzeilen-ID.</translation>
    </message>
    <message>
        <source>Could not write &apos;%1&apos;: the game (or another program) kept changing it while Jibeloom saved; nothing was saved. Try again once the game has closed.</source>
        <translation>„%1“ ließ sich nicht schreiben: Das Spiel (oder ein anderes Programm) hat die Datei während des Speicherns immer wieder geändert; nichts wurde gespeichert. Versuchen Sie es erneut, sobald das Spiel beendet ist.</translation>
    </message>
    <message>
        <source>Jibeloom was stopped while it saved &apos;%1&apos;, but the save had already reached the file: it holds the new taunts.</source>
        <translation>Jibeloom wurde beim Speichern von „%1“ beendet, aber die Speicherung hatte die Datei schon ganz erreicht: sie enthält die neuen Sprüche.</translation>
    </message>
    <message>
        <source>Jibeloom was stopped while it saved &apos;%1&apos;; the file was put back as it was before that save.</source>
        <translation>Jibeloom wurde beim Speichern von „%1“ beendet; die Datei wurde wiederhergestellt, wie sie vor diesem Speichern war.</translation>
    </message>
    <message>
        <source>Jibeloom was stopped while it saved &apos;%1&apos;; the file has been changed since (by the game or another program), so it was kept as it is.</source>
        <translation>Jibeloom wurde beim Speichern von „%1“ beendet; die Datei wurde seitdem geändert (vom Spiel oder einem anderen Programm) und darum so belassen, wie sie ist.</translation>
    </message>
    <message>
        <source>Jibeloom was stopped while it saved &apos;%1&apos;, and the file could not be put back as it was: %2. Jibeloom tries again at its next start.</source>
        <translation>Jibeloom wurde beim Speichern von „%1“ beendet, und die Datei ließ sich nicht wiederherstellen, wie sie war: %2. Jibeloom versucht es beim nächsten Start erneut.</translation>
    </message>
    <message>
        <source>Could not write &apos;%1&apos;: another program (the game, perhaps) is still writing it, so nothing was saved. Try again once it has finished.</source>
        <translation>„%1“ ließ sich nicht schreiben: Ein anderes Programm (vielleicht das Spiel) schreibt die Datei noch, daher wurde nichts gespeichert. Versuchen Sie es erneut, sobald es fertig ist.</translation>
    </message>
    <message>
        <source>Could not read &apos;%1&apos;: %2.</source>
        <translation>„%1“ ließ sich nicht lesen: %2.</translation>
    </message>
    <message>
        <source>Could not write &apos;%1&apos;: %2.</source>
        <translation>„%1“ ließ sich nicht schreiben: %2.</translation>
    </message>
    <message>
        <source>no game folder is set</source>
        <translation>Es ist kein Spielordner festgelegt</translation>
    </message>
    <message>
        <source>the file is not in the game folder</source>
        <translation>Die Datei liegt nicht im Spielordner</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>Der Datenträger ist voll</translation>
    </message>
    <message>
        <source>permission was denied</source>
        <translation>Der Zugriff wurde verweigert</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>Das Dateisystem ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>Die Datei existiert nicht</translation>
    </message>
    <message>
        <source>its path is too long</source>
        <translation>Der Pfad ist zu lang</translation>
    </message>
    <message>
        <source>its path goes through too many symbolic links</source>
        <translation>Der Pfad führt über zu viele symbolische Verknüpfungen</translation>
    </message>
    <message>
        <source>a part of its path is not a folder</source>
        <translation>Ein Teil des Pfads ist kein Ordner</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>Das ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>it is %1, larger than the limit of %2</source>
        <translation>Die Datei ist %1 groß und überschreitet die Grenze von %2</translation>
    </message>
    <message>
        <source>it would be %1, larger than the limit of %2</source>
        <translation>Die Datei würde %1 groß werden und die Grenze von %2 überschreiten</translation>
    </message>
    <message>
        <source>it is larger than the limit of %1</source>
        <translation>Die Datei überschreitet die Grenze von %1</translation>
    </message>
    <message>
        <source>it cannot be opened</source>
        <translation>Die Datei lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>Die Datei lässt sich nicht lesen</translation>
    </message>
    <message>
        <source>there is not enough memory</source>
        <translation>Es ist nicht genug Arbeitsspeicher frei</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>Die Datei ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the file changed while it was being saved</source>
        <translation>Die Datei hat sich während des Speicherns geändert</translation>
    </message>
    <message>
        <source>the save&apos;s journal could not be written in %1: %2</source>
        <translation>Das Journal des Speicherns ließ sich nicht in %1 schreiben: %2</translation>
    </message>
    <message>
        <source>its contents are not in the settings format</source>
        <translation>Der Inhalt hat nicht das Format einer Einstellungsdatei</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>Die Datei lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <comment>zero</comment>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 KiB</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>File: &apos;%1&apos; is damaged; some voices may be missing.</source>
        <translation>Die Datei „%1“ ist beschädigt; manche Sprachzeilen fehlen womöglich.</translation>
    </message>
    <message>
        <source>Error opening: %1 (%2)</source>
        <translation>Fehler beim Öffnen: %1 (%2)</translation>
    </message>
    <message>
        <source>Error opening: %1</source>
        <translation>Fehler beim Öffnen: %1</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>does not exist</source>
        <translation>existiert nicht</translation>
    </message>
    <message>
        <source>name too long</source>
        <translation>Name zu lang</translation>
    </message>
    <message>
        <source>too many symbolic links</source>
        <translation>zu viele symbolische Verknüpfungen</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>The voice cannot be played: %1 could not be opened.</source>
        <translation>Die Sprachzeile kann nicht abgespielt werden: %1 ließ sich nicht öffnen.</translation>
    </message>
    <message>
        <source>The voice cannot be played: %1 is not a valid archive.</source>
        <translation>Die Sprachzeile kann nicht abgespielt werden: %1 ist kein gültiges Archiv.</translation>
    </message>
    <message>
        <source>The voice cannot be played: no Vantelle folder is known.</source>
        <translation>Die Sprachzeile kann nicht abgespielt werden: Es ist kein Vantelle-Ordner bekannt.</translation>
    </message>
    <message>
        <source>File: &apos;%1&apos; does not appear to be a Valid Rez File!</source>
        <translation>Die Datei „%1“ scheint keine gültige Rez-Datei zu sein!</translation>
    </message>
    <message>
        <source>Voice %1 is not in %2.</source>
        <translation>Die Sprachzeile %1 ist nicht in %2 enthalten.</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; is too large to play: %2 bytes, more than 64 MiB.</source>
        <translation>Die Sprachzeile „%1“ ist zu groß zum Abspielen: %2 Byte, mehr als 64 MiB.</translation>
    </message>
    <message>
        <source>Error writing temp File</source>
        <translation>Fehler beim Schreiben der temporären Datei</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be played: the sound system could not be started.</source>
        <translation>Die Sprachzeile „%1“ kann nicht abgespielt werden: Das Audiosystem ließ sich nicht starten.</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be played: a part of the sound system is missing.</source>
        <translation>Die Sprachzeile „%1“ kann nicht abgespielt werden: Ein Teil des Audiosystems fehlt.</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be played: Jibeloom&apos;s sound player could not be loaded, so reinstalling Jibeloom should mend it. The system said: %2</source>
        <translation>Die Sprachzeile „%1“ kann nicht abgespielt werden: Der Audiospieler von Jibeloom ließ sich nicht laden; eine Neuinstallation von Jibeloom sollte das beheben. Das System meldet: %2</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be read.</source>
        <translation>Die Sprachzeile „%1“ lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; is not a WAV file.</source>
        <translation>Die Sprachzeile „%1“ ist keine WAV-Datei.</translation>
    </message>
    <message>
        <source>No sound output was found, so the voice cannot be heard: %1</source>
        <translation>Es wurde keine Audioausgabe gefunden, daher ist die Sprachzeile nicht zu hören: %1</translation>
    </message>
    <message>
        <source>no sound device answered.</source>
        <translation>Kein Audiogerät hat geantwortet.</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be played.</source>
        <translation>Die Sprachzeile „%1“ kann nicht abgespielt werden.</translation>
    </message>
    <message>
        <source>Voice %1 cannot be played: its sound data is damaged (%2).</source>
        <translation>Die Sprachzeile %1 kann nicht abgespielt werden: ihre Audiodaten sind beschädigt (%2).</translation>
    </message>
    <message>
        <source>format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>sample rate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>byte rate</source>
        <translation>Datenrate</translation>
    </message>
    <message>
        <source>block size</source>
        <translation>Blockgröße</translation>
    </message>
    <message>
        <source>bits per sample</source>
        <translation>Bits pro Abtastwert</translation>
    </message>
    <message>
        <source>samples per block</source>
        <translation>Abtastwerte pro Block</translation>
    </message>
    <message>
        <source>coefficients</source>
        <translation>Koeffizienten</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; stopped: its sound is damaged, or the sound device failed.</source>
        <translation>Die Sprachzeile „%1“ brach ab: ihre Audiodaten sind beschädigt oder das Audiogerät ist ausgefallen.</translation>
    </message>
    <message>
        <source>Subtitles from your copy of Vantelle (%1)</source>
        <translation>Untertitel aus Ihrem Exemplar von Vantelle (%1)</translation>
    </message>
    <message>
        <source>%1 holds no Vantelle game (no %2, no %3). Use it anyway?</source>
        <translation>%1 enthält kein Vantelle-Spiel (weder %2 noch %3). Trotzdem verwenden?</translation>
    </message>
    <message>
        <source>The settings file %1 is not a regular file; Jibeloom neither reads the game folder from it nor stores one in it.</source>
        <translation>Die Einstellungsdatei %1 ist keine reguläre Datei; Jibeloom liest den Spielordner weder daraus noch speichert es ihn darin.</translation>
    </message>
    <message>
        <source>Jibeloom could not store the game folder in %1: %2; it is used for this run only.</source>
        <translation>Jibeloom konnte den Spielordner nicht in %1 speichern: %2; er gilt nur, solange Jibeloom läuft.</translation>
    </message>
    <message>
        <source>The settings file %1 is left as it is: %2. Jibeloom neither reads the game folder from it nor stores one in it.</source>
        <translation>Die Einstellungsdatei %1 bleibt, wie sie ist: %2. Jibeloom liest den Spielordner weder daraus noch speichert es ihn darin.</translation>
    </message>
    <message>
        <source>The game folder&apos;s setting %1 is left as it is: %2. Jibeloom neither reads the game folder from it nor stores one in it.</source>
        <translation>Die Einstellung %1 des Spielordners bleibt, wie sie ist: %2. Jibeloom liest den Spielordner weder daraus noch speichert es ihn darin.</translation>
    </message>
    <message>
        <source>it is a link to a file that does not exist</source>
        <translation>Das ist eine Verknüpfung auf eine Datei, die es nicht gibt</translation>
    </message>
    <message>
        <source>it is of the type %1, not text</source>
        <translation>Der Wert hat den Typ %1, ist also kein Text</translation>
    </message>
    <message>
        <source>Please Locate Your Vantelle Folder</source>
        <translation>Bitte wählen Sie Ihren Vantelle-Ordner</translation>
    </message>
    <message>
        <source>%1 is empty: its line in %2 was left as it was.</source>
        <translation>%1 ist leer: Die zugehörige Zeile in %2 blieb unverändert.</translation>
    </message>
    <message>
        <source>%1 has no line in %2: its value was not saved.</source>
        <translation>%1 hat keine Zeile in %2: Der Wert wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>The folder of &apos;%1&apos; cannot be written to, so the file was rewritten in place.</source>
        <translation>In den Ordner von „%1“ lässt sich nicht schreiben, daher wurde die Datei an Ort und Stelle überschrieben.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; had 1 other name (a hard link); it keeps the old content.</source>
        <translation>„%1“ hatte einen weiteren Namen (einen harten Link); er behält den alten Inhalt.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; had %2 other names (hard links); they keep the old content.</source>
        <translation>„%1“ hatte %2 weitere Namen (harte Links); sie behalten den alten Inhalt.</translation>
    </message>
    <message>
        <source>Taunt Settings Applied to &apos;Vantelle&apos;!</source>
        <translation>Sprüche für „Vantelle“ übernommen!</translation>
    </message>
    <message>
        <source>The taunt settings could not be saved.</source>
        <translation>Die Sprüche ließen sich nicht speichern.</translation>
    </message>
    <message>
        <source>Save the changes to your taunts?</source>
        <translation>Änderungen an Ihren Sprüchen speichern?</translation>
    </message>
    <message>
        <source>%1 holds %2, which is no voice line&apos;s ID; it was saved as it is.</source>
        <translation>%1 enthält %2, doch keine Sprachzeile hat diese ID; der Wert wurde unverändert gespeichert.</translation>
    </message>
    <message>
        <source>No voice line has the ID %1</source>
        <translation>Keine Sprachzeile hat die ID %1</translation>
    </message>
    <message>
        <source>%1 holds %2</source>
        <translation>%1 enthält %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1, which is no voice line&apos;s ID. Save anyway?</source>
        <translation>%1, doch keine Sprachzeile hat diese ID. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>%1 and %2, which are no voice line&apos;s IDs. Save anyway?</source>
        <translation>%1 und %2, doch keine Sprachzeile hat eine dieser IDs. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a device path, not a folder on a drive or a network share: it cannot be the Vantelle folder.</source>
        <translation>„%1“ ist ein Gerätepfad, kein Ordner auf einem Laufwerk oder einer Netzwerkfreigabe: Er kann nicht der Vantelle-Ordner sein.</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>no sound server is running (PulseAudio or PipeWire); start one and try again. The sound system said: %1</source>
        <translation>Es läuft kein Audioserver (PulseAudio oder PipeWire). Starten Sie einen und versuchen Sie es erneut. Das Audiosystem meldet: %1</translation>
    </message>
    <message>
        <source>no sound output device is connected or turned on; connect or turn on one and try again. The sound system said: %1</source>
        <translation>Es ist kein Audioausgabegerät angeschlossen oder eingeschaltet. Schließen Sie eines an oder schalten Sie es ein und versuchen Sie es erneut. Das Audiosystem meldet: %1</translation>
    </message>
    <message>
        <source>the sound device is in use by another program; close that program and try again. The sound system said: %1</source>
        <translation>Das Audiogerät wird von einem anderen Programm verwendet. Schließen Sie dieses Programm und versuchen Sie es erneut. Das Audiosystem meldet: %1</translation>
    </message>
    <message>
        <source>no sound driver is installed; install the driver of your sound device and try again. The sound system said: %1</source>
        <translation>Es ist kein Audiotreiber installiert. Installieren Sie den Treiber Ihres Audiogeräts und versuchen Sie es erneut. Das Audiosystem meldet: %1</translation>
    </message>
    <message>
        <source>the sound device cannot play this voice&apos;s format; choose another output device and try again. The sound system said: %1</source>
        <translation>Das Audiogerät kann das Format dieser Sprachzeile nicht wiedergeben. Wählen Sie ein anderes Ausgabegerät und versuchen Sie es erneut. Das Audiosystem meldet: %1</translation>
    </message>
    <message>
        <source>the sound device failed; check that it is connected and turned on, and try again. The sound system said: %1</source>
        <translation>Das Audiogerät ist ausgefallen. Prüfen Sie, ob es angeschlossen und eingeschaltet ist, und versuchen Sie es erneut. Das Audiosystem meldet: %1</translation>
    </message>
    <message>
        <source>the sound system could not be started; try again, or restart the computer.</source>
        <translation>Das Audiosystem ließ sich nicht starten. Versuchen Sie es erneut oder starten Sie den Computer neu.</translation>
    </message>
    <message>
        <source>Windows registry, %1-bit view</source>
        <translation>Windows-Registrierung, %1-Bit-Ansicht</translation>
    </message>
    <message>
        <source>Wine prefix %1 (%2)</source>
        <translation>Wine-Präfix %1 (%2)</translation>
    </message>
    <message>
        <source>No installation of Vantelle was found.</source>
        <translation>Es wurde keine Installation von Vantelle gefunden.</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>TauntSlots</name>
    <message>
        <source>%1 Taunt %2</source>
        <translatorcomment>Placeholders reordered: the row, then the mode.</translatorcomment>
        <translation>Spruch %2 (%1)</translation>
    </message>
    <message>
        <source>Death Match Taunts</source>
        <translation>Sprüche: Death Match</translation>
    </message>
    <message>
        <source>Taunt 1</source>
        <translation>Spruch 1</translation>
    </message>
    <message>
        <source>Taunt 2</source>
        <translation>Spruch 2</translation>
    </message>
    <message>
        <source>Taunt 3</source>
        <translation>Spruch 3</translation>
    </message>
    <message>
        <source>Taunt 4</source>
        <translation>Spruch 4</translation>
    </message>
    <message>
        <source>Harm Taunts</source>
        <translation>Sprüche: Harm</translation>
    </message>
    <message>
        <source>Unity Taunts</source>
        <translation>Sprüche: Unity</translation>
    </message>
</context>
<context>
    <name>VoiceLines</name>
    <message>
        <source>(no subtitle)</source>
        <translation>(kein Untertitel)</translation>
    </message>
</context>
<context>
    <name>jibeloom::CAboutDlg</name>
    <message>
        <source>About Jibeloom</source>
        <translation>Über Jibeloom</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Built on Qt %1 (LGPL-3.0), linked in:
qt.io</source>
        <translation>Erstellt mit Qt %1 (LGPL-3.0), fest eingebunden:
qt.io</translation>
    </message>
    <message>
        <source>Built on Qt %1 (LGPL-3.0) and GStreamer:
qt.io, gstreamer.freedesktop.org</source>
        <translation>Erstellt mit Qt %1 (LGPL-3.0) und GStreamer:
qt.io, gstreamer.freedesktop.org</translation>
    </message>
</context>
<context>
    <name>jibeloom::CGameFolderLabel</name>
    <message>
        <source>Game folder: %1</source>
        <translation>Spielordner: %1</translation>
    </message>
</context>
<context>
    <name>jibeloom::CPreferencesDlg</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Game folder in use:</source>
        <translation>Verwendeter Spielordner:</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keiner)</translation>
    </message>
    <message>
        <source>&amp;Installations found:</source>
        <translation>Gefundene &amp;Installationen:</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Found in</source>
        <translation>Gefunden in</translation>
    </message>
    <message>
        <source>&amp;Use This Folder</source>
        <translation>Diesen Ordner &amp;verwenden</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
</context>
<context>
    <name>jibeloom::CTauntDlg</name>
    <message>
        <source>Playing %1</source>
        <translation>Wiedergabe: %1</translation>
    </message>
    <message>
        <source>&amp;About Jibeloom...</source>
        <translation>&amp;Über Jibeloom…</translation>
    </message>
    <message>
        <source>You&apos;re running Jibeloom for the First Time.</source>
        <translation>Sie starten Jibeloom zum ersten Mal.</translation>
    </message>
    <message>
        <source>Please locate your Vantelle Folder: the folder that holds autoexec.cfg and Vantelle2.rez.</source>
        <translation>Bitte wählen Sie Ihren Vantelle-Ordner: den Ordner mit autoexec.cfg und Vantelle2.rez.</translation>
    </message>
    <message>
        <source>No game folder: choose it with File &gt; Preferences</source>
        <translation>Kein Spielordner: Wählen Sie ihn unter Datei&#xa0;&gt;&#xa0;Einstellungen</translation>
    </message>
    <message>
        <source>No voice is selected.</source>
        <translation>Es ist keine Sprachzeile ausgewählt.</translation>
    </message>
    <message>
        <source>Set %1 to the selected voice</source>
        <translation>%1 auf die ausgewählte Sprachzeile setzen</translation>
    </message>
    <message>
        <source>Voice Locator</source>
        <translation>Sprachzeile finden</translation>
    </message>
    <message>
        <source>&amp;Voice:</source>
        <translation>Sprach&amp;zeile:</translation>
    </message>
    <message>
        <source>Set %1</source>
        <translation>%1 setzen</translation>
    </message>
    <message>
        <source>%1 set to %2</source>
        <translation>%1 auf %2 gesetzt</translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Sprachzeile</translation>
    </message>
    <message>
        <source>Type a voice ID, or words of its subtitle to search</source>
        <translation>Geben Sie zum Suchen eine Sprachzeilen-ID oder Wörter aus ihrem Untertitel ein</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Abspielen</translation>
    </message>
    <message>
        <source>Play the selected voice</source>
        <translation>Die ausgewählte Sprachzeile abspielen</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>Stop the voice that is playing</source>
        <translation>Die laufende Sprachzeile anhalten</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Einstellungen…</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Jibeloom</source>
        <translation>&amp;Über Jibeloom</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(leer)</translation>
    </message>
    <message>
        <source>Jibeloom ended with unsaved taunts: %1. Restore them?</source>
        <translation>Jibeloom wurde mit ungespeicherten Sprüchen beendet: %1. Möchten Sie sie wiederherstellen?</translation>
    </message>
</context>
<context>
    <name>jibeloom::CVoiceListModel</name>
    <message>
        <source>%1 holds no voice %2</source>
        <translation>%1 enthält keine Sprachzeile %2</translation>
    </message>
</context>
</TS>
