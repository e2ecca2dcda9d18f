<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CommandLine</name>
    <message>
        <source>DM0 to DM3, HARM0 to HARM3 and Unity0 to Unity3, or the English name, such as &quot;Death Match 1&quot;</source>
        <translation>DM0 à DM3, HARM0 à HARM3 et Unity0 à Unity3, ou le nom anglais, par exemple «&#xa0;Death Match 1&#xa0;»</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Affiche cette aide et quitte.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Affiche la version et quitte.</translation>
    </message>
    <message>
        <source>Use the Vantelle folder DIR for this run, without storing it.</source>
        <translation>Utilise le dossier de Vantelle DIR pour cette exécution, sans l’enregistrer.</translation>
    </message>
    <message>
        <source>Print the voice list (ID, tab, subtitle; one voice a line) and exit.</source>
        <translation>Affiche la liste des répliques (ID, tabulation, sous-titre&#xa0;; une réplique par ligne) et quitte.</translation>
    </message>
    <message>
        <source>Print the twelve taunts (slot, blank, voice ID) and exit.</source>
        <translation>Affiche les douze provocations (emplacement, espace, ID de réplique) et quitte.</translation>
    </message>
    <message>
        <source>Set taunts and save them as File &gt; Save does; more SLOT=ID may follow. SLOT is %1.</source>
        <translation>Définit des provocations et les enregistre comme Fichier&#xa0;&gt;&#xa0;Enregistrer&#xa0;; d’autres SLOT=ID peuvent suivre. SLOT est %1.</translation>
    </message>
    <message>
        <source>Play the voice ID from the game&apos;s archive to its end, and exit.</source>
        <translation>Lit jusqu’à sa fin la réplique d’ID ID depuis l’archive du jeu, puis quitte.</translation>
    </message>
    <message>
        <source>Sets the taunts of Vantelle and plays the game&apos;s voice lines.
Without options, the window opens.</source>
        <translation>Définit les provocations de Vantelle et lit les répliques du jeu.
Sans option, la fenêtre s’ouvre.</translation>
    </message>
    <message>
        <source>More taunts for --set.</source>
        <translation>D’autres provocations pour --set.</translation>
    </message>
    <message>
        <source>Unknown option: %1.</source>
        <translation>Option inconnue&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Options inconnues&#xa0;: %1.</translation>
    </message>
    <message>
        <source>--game-folder needs the Vantelle folder&apos;s name.</source>
        <translation>--game-folder attend le nom du dossier de Vantelle.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argument inattendu «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>--play %1: &apos;%1&apos; is not a voice ID.</source>
        <translation>--play %1&#xa0;: «&#xa0;%1&#xa0;» n’est pas un ID de réplique.</translation>
    </message>
    <message>
        <source>--set %1: give a slot and a voice ID as SLOT=ID.</source>
        <translation>--set %1&#xa0;: indiquez un emplacement et un ID de réplique sous la forme SLOT=ID.</translation>
    </message>
    <message>
        <source>--set %1: there is no taunt slot &apos;%2&apos;. The slots are %3.</source>
        <translation>--set %1&#xa0;: il n’y a pas d’emplacement de provocation «&#xa0;%2&#xa0;». Les emplacements sont %3.</translation>
    </message>
    <message>
        <source>--set %1: &apos;%2&apos; is not a voice ID.</source>
        <translation>--set %1&#xa0;: «&#xa0;%2&#xa0;» n’est pas un ID de réplique.</translation>
    </message>
    <message>
        <source>--set %1: %2 is already set by %3.</source>
        <translation>--set %1&#xa0;: %2 est déjà défini par %3.</translation>
    </message>
    <message>
        <source>Print every installation of Vantelle found (folder, tab, where it was found; one a line) and exit.</source>
        <translation>Affiche chaque installation de Vantelle trouvée (dossier, tabulation, où elle a été trouvée&#xa0;; une par ligne) et quitte.</translation>
    </message>
    <message>
        <source>Choose one of --list, --show, --set, --play and --find-games, not %1 and %2.</source>
        <translation>Choisissez une seule option parmi --list, --show, --set, --play et --find-games, et non %1 et %2.</translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 the output could not be written, 2 wrong arguments,
3 no game folder (for --find-games: no installation found), 4 the taunts were not
saved, 5 the taunts could not be read, 6 the voice could not be played.
</source>
        <translation>Code de sortie&#xa0;: 0 terminé, 1 la sortie n’a pas pu être écrite, 2 arguments
erronés, 3 aucun dossier du jeu (pour --find-games&#xa0;: aucune installation trouvée),
4 les provocations n’ont pas été enregistrées, 5 les provocations n’ont pas pu
être lues, 6 la réplique n’a pas pu être lue.
</translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>No Vantelle folder is known yet. Please locate your Vantelle Folder with --game-folder DIR.</source>
        <translation>Aucun dossier de Vantelle n’est encore connu. Veuillez indiquer votre dossier de Vantelle avec --game-folder DIR.</translation>
    </message>
    <message>
        <source>Could not start the window program &apos;%1&apos;: %2.</source>
        <translation>Impossible de lancer le programme de la fenêtre «&#xa0;%1&#xa0;»&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Could not write the output: %1.</source>
        <translation>Impossible d’écrire la sortie&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The Vantelle folder &apos;%1&apos; does not exist.</source>
        <translation>Le dossier de Vantelle «&#xa0;%1&#xa0;» n’existe pas.</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; did not come to its end.</source>
        <translation>La lecture de la réplique «&#xa0;%1&#xa0;» ne s’est pas terminée.</translation>
    </message>
    <message>
        <source>%1 See --help.</source>
        <translation>%1 Voir --help.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Could not write &apos;%1&apos;: %2 holds no voice ID.</source>
        <translation>Impossible d’écrire «&#xa0;%1&#xa0;»&#xa0;: %2 ne contient aucun ID de réplique.</translation>
    </message>
    <message>
        <source>Could not write &apos;%1&apos;: the game (or another program) kept changing it while Jibeloom saved; nothing was saved. Try again once the game has closed.</source>
        <translation>Impossible d’écrire «&#xa0;%1&#xa0;»&#xa0;: le jeu (ou un autre programme) n’a cessé de le modifier pendant l’enregistrement&#xa0;; rien n’a été enregistré. Réessayez une fois le jeu fermé.</translation>
    </message>
    <message>
        <source>Jibeloom was stopped while it saved &apos;%1&apos;, but the save had already reached the file: it holds the new taunts.</source>
        <translation>Jibeloom a été arrêté pendant l’enregistrement de « %1 », mais l’enregistrement avait déjà atteint le fichier : il contient les nouvelles provocations.</translation>
    </message>
    <message>
        <source>Jibeloom was stopped while it saved &apos;%1&apos;; the file was put back as it was before that save.</source>
        <translation>Jibeloom a été arrêté pendant l’enregistrement de « %1 » ; le fichier a été remis tel qu’il était avant cet enregistrement.</translation>
    </message>
    <message>
        <source>Jibeloom was stopped while it saved &apos;%1&apos;; the file has been changed since (by the game or another program), so it was kept as it is.</source>
        <translation>Jibeloom a été arrêté pendant l’enregistrement de « %1 » ; le fichier a été modifié depuis (par le jeu ou un autre programme), il a donc été conservé tel quel.</translation>
    </message>
    <message>
        <source>Jibeloom was stopped while it saved &apos;%1&apos;, and the file could not be put back as it was: %2. Jibeloom tries again at its next start.</source>
        <translation>Jibeloom a été arrêté pendant l’enregistrement de « %1 », et le fichier n’a pas pu être remis tel qu’il était : %2. Jibeloom réessaiera à son prochain démarrage.</translation>
    </message>
    <message>
        <source>Could not write &apos;%1&apos;: another program (the game, perhaps) is still writing it, so nothing was saved. Try again once it has finished.</source>
        <translation>Impossible d’écrire « %1 » : un autre programme (le jeu, peut-être) est encore en train de l’écrire, donc rien n’a été enregistré. Réessayez une fois qu’il aura terminé.</translation>
    </message>
    <message>
        <source>Could not read &apos;%1&apos;: %2.</source>
        <translation>Impossible de lire «&#xa0;%1&#xa0;»&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Could not write &apos;%1&apos;: %2.</source>
        <translation>Impossible d’écrire «&#xa0;%1&#xa0;»&#xa0;: %2.</translation>
    </message>
    <message>
        <source>no game folder is set</source>
        <translation>aucun dossier du jeu n’est défini</translation>
    </message>
    <message>
        <source>the file is not in the game folder</source>
        <translation>le fichier n’est pas dans le dossier du jeu</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>le disque est plein</translation>
    </message>
    <message>
        <source>permission was denied</source>
        <translation>l’accès a été refusé</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>le système de fichiers est en lecture seule</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>le fichier n’existe pas</translation>
    </message>
    <message>
        <source>its path is too long</source>
        <translation>son chemin est trop long</translation>
    </message>
    <message>
        <source>its path goes through too many symbolic links</source>
        <translation>son chemin passe par trop de liens symboliques</translation>
    </message>
    <message>
        <source>a part of its path is not a folder</source>
        <translation>une partie de son chemin n’est pas un dossier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is %1, larger than the limit of %2</source>
        <translation>il fait %1, au-delà de la limite de %2</translation>
    </message>
    <message>
        <source>it would be %1, larger than the limit of %2</source>
        <translation>il ferait %1, au-delà de la limite de %2</translation>
    </message>
    <message>
        <source>it is larger than the limit of %1</source>
        <translation>il dépasse la limite de %1</translation>
    </message>
    <message>
        <source>it cannot be opened</source>
        <translation>il ne peut pas être ouvert</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>il ne peut pas être lu</translation>
    </message>
    <message>
        <source>there is not enough memory</source>
        <translation>la mémoire est insuffisante</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>le fichier est en lecture seule</translation>
    </message>
    <message>
        <source>the file changed while it was being saved</source>
        <translation>le fichier a changé pendant son enregistrement</translation>
    </message>
    <message>
        <source>the save&apos;s journal could not be written in %1: %2</source>
        <translation>le journal de l’enregistrement n’a pas pu être écrit dans %1 : %2</translation>
    </message>
    <message>
        <source>its contents are not in the settings format</source>
        <translation>son contenu n’est pas au format des paramètres</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>il ne peut pas être écrit</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1&#xa0;octet</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1&#xa0;octets</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <comment>zero</comment>
        <translation>%1&#xa0;octet</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1&#xa0;Kio</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1&#xa0;Mio</translation>
    </message>
    <message>
        <source>File: &apos;%1&apos; is damaged; some voices may be missing.</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» est endommagé&#xa0;; certaines répliques peuvent manquer.</translation>
    </message>
    <message>
        <source>Error opening: %1 (%2)</source>
        <translation>Erreur à l’ouverture&#xa0;: %1 (%2)</translation>
    </message>
    <message>
        <source>Error opening: %1</source>
        <translation>Erreur à l’ouverture&#xa0;: %1</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>accès refusé</translation>
    </message>
    <message>
        <source>does not exist</source>
        <translation>n’existe pas</translation>
    </message>
    <message>
        <source>name too long</source>
        <translation>nom trop long</translation>
    </message>
    <message>
        <source>too many symbolic links</source>
        <translation>trop de liens symboliques</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>The voice cannot be played: %1 could not be opened.</source>
        <translation>La réplique ne peut pas être lue&#xa0;: %1 n’a pas pu être ouvert.</translation>
    </message>
    <message>
        <source>The voice cannot be played: %1 is not a valid archive.</source>
        <translation>La réplique ne peut pas être lue&#xa0;: %1 n’est pas une archive valide.</translation>
    </message>
    <message>
        <source>The voice cannot be played: no Vantelle folder is known.</source>
        <translation>La réplique ne peut pas être lue&#xa0;: aucun dossier de Vantelle n’est connu.</translation>
    </message>
    <message>
        <source>File: &apos;%1&apos; does not appear to be a Valid Rez File!</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» ne semble pas être un fichier Rez valide&#xa0;!</translation>
    </message>
    <message>
        <source>Voice %1 is not in %2.</source>
        <translation>La réplique %1 n’est pas dans %2.</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; is too large to play: %2 bytes, more than 64 MiB.</source>
        <translation>La réplique «&#xa0;%1&#xa0;» est trop grande pour être lue&#xa0;: %2&#xa0;octets, plus de 64&#xa0;Mio.</translation>
    </message>
    <message>
        <source>Error writing temp File</source>
        <translation>Erreur d’écriture du fichier temporaire</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be played: the sound system could not be started.</source>
        <translation>La réplique «&#xa0;%1&#xa0;» ne peut pas être lue&#xa0;: le système audio n’a pas pu démarrer.</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be played: a part of the sound system is missing.</source>
        <translation>La réplique «&#xa0;%1&#xa0;» ne peut pas être lue&#xa0;: une partie du système audio est absente.</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be played: Jibeloom&apos;s sound player could not be loaded, so reinstalling Jibeloom should mend it. The system said: %2</source>
        <translation>La réplique «&#xa0;%1&#xa0;» ne peut pas être lue&#xa0;: le lecteur audio de Jibeloom n’a pas pu être chargé, une réinstallation de Jibeloom devrait y remédier. Le système indique&#xa0;: %2</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be read.</source>
        <translation>La réplique «&#xa0;%1&#xa0;» est illisible.</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; is not a WAV file.</source>
        <translation>La réplique «&#xa0;%1&#xa0;» n’est pas un fichier WAV.</translation>
    </message>
    <message>
        <source>No sound output was found, so the voice cannot be heard: %1</source>
        <translation>Aucune sortie audio n’a été trouvée, la réplique ne peut donc pas être entendue&#xa0;: %1</translation>
    </message>
    <message>
        <source>no sound device answered.</source>
        <translation>aucun périphérique audio n’a répondu.</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; cannot be played.</source>
        <translation>La réplique «&#xa0;%1&#xa0;» ne peut pas être lue.</translation>
    </message>
    <message>
        <source>Voice %1 cannot be played: its sound data is damaged (%2).</source>
        <translation>La réplique %1 ne peut pas être lue&#xa0;: ses données sonores sont endommagées (%2).</translation>
    </message>
    <message>
        <source>format</source>
        <translation>format</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>nombre de canaux</translation>
    </message>
    <message>
        <source>sample rate</source>
        <translation>fréquence d’échantillonnage</translation>
    </message>
    <message>
        <source>byte rate</source>
        <translation>débit</translation>
    </message>
    <message>
        <source>block size</source>
        <translation>taille de bloc</translation>
    </message>
    <message>
        <source>bits per sample</source>
        <translation>bits par échantillon</translation>
    </message>
    <message>
        <source>samples per block</source>
        <translation>échantillons par bloc</translation>
    </message>
    <message>
        <source>coefficients</source>
        <translation>coefficients</translation>
    </message>
    <message>
        <source>The voice &apos;%1&apos; stopped: its sound is damaged, or the sound device failed.</source>
        <translation>La lecture de la réplique «&#xa0;%1&#xa0;» s’est interrompue&#xa0;: ses données sonores sont endommagées ou le périphérique audio est défaillant.</translation>
    </message>
    <message>
        <source>Subtitles from your copy of Vantelle (%1)</source>
        <translation>Sous-titres de votre exemplaire de Vantelle (%1)</translation>
    </message>
    <message>
        <source>%1 holds no Vantelle game (no %2, no %3). Use it anyway?</source>
        <translation>%1 ne contient aucun jeu Vantelle (ni %2, ni %3). L’utiliser quand même&#xa0;?</translation>
    </message>
    <message>
        <source>The settings file %1 is not a regular file; Jibeloom neither reads the game folder from it nor stores one in it.</source>
        <translation>Le fichier de paramètres %1 n’est pas un fichier ordinaire&#xa0;; Jibeloom n’y lit pas le dossier du jeu et n’y en enregistre pas non plus.</translation>
    </message>
    <message>
        <source>Jibeloom could not store the game folder in %1: %2; it is used for this run only.</source>
        <translation>Jibeloom n’a pas pu enregistrer le dossier du jeu dans %1&#xa0;: %2&#xa0;; il ne sert que pour cette exécution.</translation>
    </message>
    <message>
        <source>The settings file %1 is left as it is: %2. Jibeloom neither reads the game folder from it nor stores one in it.</source>
        <translation>Le fichier de paramètres %1 est laissé tel quel&#xa0;: %2. Jibeloom n’y lit pas le dossier du jeu et n’y en enregistre pas non plus.</translation>
    </message>
    <message>
        <source>The game folder&apos;s setting %1 is left as it is: %2. Jibeloom neither reads the game folder from it nor stores one in it.</source>
        <translation>Le paramètre %1 du dossier du jeu est laissé tel quel&#xa0;: %2. Jibeloom n’y lit pas le dossier du jeu et n’y en enregistre pas non plus.</translation>
    </message>
    <message>
        <source>it is a link to a file that does not exist</source>
        <translation>c’est un lien vers un fichier qui n’existe pas</translation>
    </message>
    <message>
        <source>it is of the type %1, not text</source>
        <translation>sa valeur est du type %1, et non du texte</translation>
    </message>
    <message>
        <source>Please Locate Your Vantelle Folder</source>
        <translation>Veuillez indiquer votre dossier de Vantelle</translation>
    </message>
    <message>
        <source>%1 is empty: its line in %2 was left as it was.</source>
        <translation>%1 est vide&#xa0;: sa ligne dans %2 est restée telle quelle.</translation>
    </message>
    <message>
        <source>%1 has no line in %2: its value was not saved.</source>
        <translation>%1 n’a pas de ligne dans %2&#xa0;: sa valeur n’a pas été enregistrée.</translation>
    </message>
    <message>
        <source>The folder of &apos;%1&apos; cannot be written to, so the file was rewritten in place.</source>
        <translation>Le dossier de « %1 » n’est pas accessible en écriture, le fichier a donc été réécrit sur place.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; had 1 other name (a hard link); it keeps the old content.</source>
        <translation>« %1 » avait 1 autre nom (un lien physique) ; celui-ci garde l’ancien contenu.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; had %2 other names (hard links); they keep the old content.</source>
        <translation>« %1 » avait %2 autres noms (liens physiques) ; ceux-ci gardent l’ancien contenu.</translation>
    </message>
    <message>
        <source>Taunt Settings Applied to &apos;Vantelle&apos;!</source>
        <translation>Provocations appliquées à «&#xa0;Vantelle&#xa0;»&#xa0;!</translation>
    </message>
    <message>
        <source>The taunt settings could not be saved.</source>
        <translation>Les provocations n’ont pas pu être enregistrées.</translation>
    </message>
    <message>
        <source>Save the changes to your taunts?</source>
        <translation>Enregistrer les modifications de vos provocations&#xa0;?</translation>
    </message>
    <message>
        <source>%1 holds %2, which is no voice line&apos;s ID; it was saved as it is.</source>
        <translation>%1 contient %2, qui n’est l’ID d’aucune réplique&#xa0;; il a été enregistré tel quel.</translation>
    </message>
    <message>
        <source>No voice line has the ID %1</source>
        <translation>Aucune réplique n’a l’ID %1</translation>
    </message>
    <message>
        <source>%1 holds %2</source>
        <translation>%1 contient %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1, which is no voice line&apos;s ID. Save anyway?</source>
        <translation>%1, qui n’est l’ID d’aucune réplique. L’enregistrer quand même ?</translation>
    </message>
    <message>
        <source>%1 and %2, which are no voice line&apos;s IDs. Save anyway?</source>
        <translation>%1 et %2, qui ne sont les ID d’aucune réplique. Les enregistrer quand même ?</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a device path, not a folder on a drive or a network share: it cannot be the Vantelle folder.</source>
        <translation>«&#xa0;%1&#xa0;» est un chemin de périphérique, et non un dossier sur un lecteur ou un partage réseau&#xa0;: il ne peut pas être le dossier de Vantelle.</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>no sound server is running (PulseAudio or PipeWire); start one and try again. The sound system said: %1</source>
        <translation>aucun serveur audio n’est en cours d’exécution (PulseAudio ou PipeWire)&#xa0;; démarrez-en un et réessayez. Le système audio indique&#xa0;: %1</translation>
    </message>
    <message>
        <source>no sound output device is connected or turned on; connect or turn on one and try again. The sound system said: %1</source>
        <translation>aucun périphérique de sortie audio n’est branché ou allumé&#xa0;; branchez-en ou allumez-en un et réessayez. Le système audio indique&#xa0;: %1</translation>
    </message>
    <message>
        <source>the sound device is in use by another program; close that program and try again. The sound system said: %1</source>
        <translation>le périphérique audio est utilisé par un autre programme&#xa0;; fermez ce programme et réessayez. Le système audio indique&#xa0;: %1</translation>
    </message>
    <message>
        <source>no sound driver is installed; install the driver of your sound device and try again. The sound system said: %1</source>
        <translation>aucun pilote audio n’est installé&#xa0;; installez le pilote de votre périphérique audio et réessayez. Le système audio indique&#xa0;: %1</translation>
    </message>
    <message>
        <source>the sound device cannot play this voice&apos;s format; choose another output device and try again. The sound system said: %1</source>
        <translation>le périphérique audio ne peut pas lire le format de cette réplique&#xa0;; choisissez un autre périphérique de sortie et réessayez. Le système audio indique&#xa0;: %1</translation>
    </message>
    <message>
        <source>the sound device failed; check that it is connected and turned on, and try again. The sound system said: %1</source>
        <translation>le périphérique audio a cessé de fonctionner&#xa0;; vérifiez qu’il est branché et allumé, puis réessayez. Le système audio indique&#xa0;: %1</translation>
    </message>
    <message>
        <source>the sound system could not be started; try again, or restart the computer.</source>
        <translation>le système audio n’a pas pu démarrer&#xa0;; réessayez ou redémarrez l’ordinateur.</translation>
    </message>
    <message>
        <source>Windows registry, %1-bit view</source>
        <translation>Registre de Windows, vue %1&#xa0;bits</translation>
    </message>
    <message>
        <source>Wine prefix %1 (%2)</source>
        <translation>Préfixe Wine %1 (%2)</translation>
    </message>
    <message>
        <source>No installation of Vantelle was found.</source>
        <translation>Aucune installation de Vantelle n’a été trouvée.</translation>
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
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Ne pas enregistrer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
</context>
<context>
    <name>TauntSlots</name>
    <message>
        <source>%1 Taunt %2</source>
        <translatorcomment>Placeholders reordered: the row, then the mode.</translatorcomment>
        <translation>Provocation %2 (%1)</translation>
    </message>
    <message>
        <source>Death Match Taunts</source>
        <translation>Provoc. Death Match</translation>
    </message>
    <message>
        <source>Taunt 1</source>
        <translation>Provoc. 1</translation>
    </message>
    <message>
        <source>Taunt 2</source>
        <translation>Provoc. 2</translation>
    </message>
    <message>
        <source>Taunt 3</source>
        <translation>Provoc. 3</translation>
    </message>
    <message>
        <source>Taunt 4</source>
        <translation>Provoc. 4</translation>
    </message>
    <message>
        <source>Harm Taunts</source>
        <translation>Provoc. Harm</translation>
    </message>
    <message>
        <source>Unity Taunts</source>
        <translation>Provoc. Unity</translation>
    </message>
</context>
<context>
    <name>VoiceLines</name>
    <message>
        <source>(no subtitle)</source>
        <translation>(pas de sous-titre)</translation>
    </message>
</context>
<context>
    <name>jibeloom::CAboutDlg</name>
    <message>
        <source>About Jibeloom</source>
        <translation>À propos de Jibeloom</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Built on Qt %1 (LGPL-3.0), linked in:
qt.io</source>
        <translation>Compilé avec Qt %1 (LGPL-3.0), lié statiquement&#xa0;:
qt.io</translation>
    </message>
    <message>
        <source>Built on Qt %1 (LGPL-3.0) and GStreamer:
qt.io, gstreamer.freedesktop.org</source>
        <translation>Compilé avec Qt %1 (LGPL-3.0) et GStreamer&#xa0;:
qt.io, gstreamer.freedesktop.org</translation>
    </message>
</context>
<context>
    <name>jibeloom::CGameFolderLabel</name>
    <message>
        <source>Game folder: %1</source>
        <translation>Dossier du jeu : %1</translation>
    </message>
</context>
<context>
    <name>jibeloom::CPreferencesDlg</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Game folder in use:</source>
        <translation>Dossier du jeu utilisé :</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(aucun)</translation>
    </message>
    <message>
        <source>&amp;Installations found:</source>
        <translation>&amp;Installations trouvées :</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Found in</source>
        <translation>Trouvée dans</translation>
    </message>
    <message>
        <source>&amp;Use This Folder</source>
        <translation>&amp;Utiliser ce dossier</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Parcourir...</translation>
    </message>
</context>
<context>
    <name>jibeloom::CTauntDlg</name>
    <message>
        <source>Playing %1</source>
        <translation>Lecture de %1</translation>
    </message>
    <message>
        <source>&amp;About Jibeloom...</source>
        <translation>À &amp;propos de Jibeloom…</translation>
    </message>
    <message>
        <source>You&apos;re running Jibeloom for the First Time.</source>
        <translation>Vous lancez Jibeloom pour la première fois.</translation>
    </message>
    <message>
        <source>Please locate your Vantelle Folder: the folder that holds autoexec.cfg and Vantelle2.rez.</source>
        <translation>Veuillez indiquer votre dossier de Vantelle&#xa0;: celui qui contient autoexec.cfg et Vantelle2.rez.</translation>
    </message>
    <message>
        <source>No game folder: choose it with File &gt; Preferences</source>
        <translation>Aucun dossier du jeu&#xa0;: choisissez-le dans Fichier&#xa0;&gt;&#xa0;Préférences</translation>
    </message>
    <message>
        <source>No voice is selected.</source>
        <translation>Aucune réplique n’est sélectionnée.</translation>
    </message>
    <message>
        <source>Set %1 to the selected voice</source>
        <translation>Attribuer la réplique sélectionnée à %1</translation>
    </message>
    <message>
        <source>Voice Locator</source>
        <translation>Recherche de réplique</translation>
    </message>
    <message>
        <source>&amp;Voice:</source>
        <translation>&amp;Réplique :</translation>
    </message>
    <message>
        <source>Set %1</source>
        <translation>Attribuer à %1</translation>
    </message>
    <message>
        <source>%1 set to %2</source>
        <translation>%1 : réplique %2</translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation>Sous-titre</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Réplique</translation>
    </message>
    <message>
        <source>Type a voice ID, or words of its subtitle to search</source>
        <translation>Saisissez un ID de réplique, ou des mots de son sous-titre, pour chercher</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Lire</translation>
    </message>
    <message>
        <source>Play the selected voice</source>
        <translation>Lire la réplique sélectionnée</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>Arrê&amp;ter</translation>
    </message>
    <message>
        <source>Stop the voice that is playing</source>
        <translation>Arrêter la lecture de la réplique</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Préférences…</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;About Jibeloom</source>
        <translation>À &amp;propos de Jibeloom</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(vide)</translation>
    </message>
    <message>
        <source>Jibeloom ended with unsaved taunts: %1. Restore them?</source>
        <translation>Jibeloom s’est arrêté avec des provocations non enregistrées&#xa0;: %1. Voulez-vous les restaurer&#xa0;?</translation>
    </message>
</context>
<context>
    <name>jibeloom::CVoiceListModel</name>
    <message>
        <source>%1 holds no voice %2</source>
        <translation>%1 ne contient pas la réplique %2</translation>
    </message>
</context>
</TS>
