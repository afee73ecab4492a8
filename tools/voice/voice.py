#!/usr/bin/env python3
"""Tobrik's voice: one clip for every line he says, made from the dialogue files, and measured.

    python3 tools/voice/voice.py make             # assets/Voice/*.ogg from assets/Dialogue
    python3 tools/voice/voice.py check            # measure the committed clips, print the table
    python3 tools/voice/voice.py compare [VOICE]  # make and measure each voice into out/voice/

Lines come from assets/Dialogue/<Name>.dialogue.json (each "say" and "choice" node: clip
"<Name>-<node id>"; a node's "remind", the short line said when the child waits: clip
"<Name>-<node id>-remind") and assets/Dialogue/<Name>.lines.json (clip name to sentence,
for the messages of the save screens). Clips are Ogg Vorbis, mono, 22.05 kHz, at -18 LUFS
with true peaks below -1 dBTP, opening with a short silence (the music is eased down
under it). Clips of lines that are gone are removed.

The voice is RHVoice's "bdl", a low, plain man's voice (Debian non-free: the trained voice
cannot be rebuilt from source; its licence is LGPL-2.1+), at rate 80 with each sentence
spoken on its own and 0.8 s between them, the pace of speech to small children. It was
chosen by `compare`: see the README's voice table. The script sets up Debian's non-free
component for it by itself.

`check` listens to each clip with Debian's offline recogniser (pocketsphinx, en-us), a
fresh decoder per clip, on the clip resampled to 16 kHz mono without dither (`sox -R`), and
once more with the build music mixed under it at the level the game holds the music at
while Tobrik speaks (read from engine/audio/AudioSystem.h). A recogniser trained on adult
speech is harsher than a child's ear: its figures are a floor to pass.
"""

import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
DIALOGUE = os.path.join(ROOT, 'assets', 'Dialogue')
VOICE = os.path.join(ROOT, 'assets', 'Voice')
MUSIC = os.path.join(ROOT, 'assets', 'Music', 'BuildLoop.ogg')
AUDIO_SYSTEM = os.path.join(ROOT, 'engine', 'audio', 'AudioSystem.h')
COMPARE = os.path.join(ROOT, 'out', 'voice')
MODEL = '/usr/share/pocketsphinx/model/en-us'

PACKAGES = ['rhvoice', 'rhvoice-english', 'festival', 'festvox-us-slt-hts', 'sox', 'libsox-fmt-all', 'ffmpeg',
            'pocketsphinx', 'pocketsphinx-en-us']
NON_FREE = '/etc/apt/sources.list.d/zorvanta-voice-nonfree.sources'
NON_FREE_TEXT = """Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: non-free
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
"""

LOUDNESS = -18.0      # LUFS, integrated
LOUDNESS_WITHIN = 1.0  # LU
TRUE_PEAK = -1.0       # dBTP, at most
LEAD_IN = 0.15         # seconds of silence before the first word
TAIL = 0.2             # and after the last
OUT = ['-r', '22050', '-c', '1']

# Goals the table is read against.
GOAL_ERRORS = 12.0     # % word errors over all lines, at most
GOAL_MISSED = 2        # action words not heard, at most
GOAL_WPM = (130, 150)
GOAL_MIX = 3.0         # points of word errors the mix may add

# What a line asks the child to do: one of these verbs and the word it acts on.
VERBS = {'tap', 'slide', 'build', 'put', 'try', 'pick', 'paint'}
NOT_OBJECTS = {'the', 'a', 'an', 'your', 'my', 'new', 'little', 'big', 'green', 'up', 'it'}
# The recogniser's dictionary is American.
SPELLING = {'colour': 'color', 'colours': 'colors'}


# ---------------------------------------------------------------------------------------------
# Setup

def installed(package):
    out = subprocess.run(['dpkg-query', '-W', '-f=${Status}', package], capture_output=True, text=True).stdout
    return 'install ok installed' in out


def ensure_packages():
    missing = [p for p in PACKAGES if not installed(p)]
    if not missing:
        return
    sudo = [] if os.geteuid() == 0 else ['sudo']
    if any(p.startswith('rhvoice') for p in missing) and not os.path.exists(NON_FREE):
        print('Adding Debian non-free (for rhvoice-english) in ' + NON_FREE)
        subprocess.run(sudo + ['tee', NON_FREE], input=NON_FREE_TEXT, text=True, check=True,
                       stdout=subprocess.DEVNULL)
    print('Installing: ' + ' '.join(missing))
    subprocess.run(sudo + ['apt-get', 'update', '-qq'], check=True)
    subprocess.run(sudo + ['apt-get', 'install', '-y', '-qq'] + missing, check=True,
                   env=dict(os.environ, DEBIAN_FRONTEND='noninteractive'))


# ---------------------------------------------------------------------------------------------
# Lines

def lines():
    """(clip name, sentence) for every line, in file order."""
    out = []
    for name in sorted(os.listdir(DIALOGUE)):
        path = os.path.join(DIALOGUE, name)
        with open(path, encoding='utf-8') as f:
            doc = json.load(f)
        if name.endswith('.dialogue.json'):
            stem = name[:-len('.dialogue.json')]
            for n in doc['nodes']:
                if n.get('type') in ('say', 'choice') and n.get('text'):
                    out.append((stem + '-' + n['id'], n['text']))
                if n.get('remind'):
                    out.append((stem + '-' + n['id'] + '-remind', n['remind']))
        elif name.endswith('.lines.json'):
            out += list(doc.items())
    return out


def words(text):
    """The words a listener should hear, lower case, without punctuation."""
    out = []
    for w in re.findall(r"[a-z']+", text.lower().replace('\u2019', "'")):
        w = w.strip("'")
        if w:
            out.append(SPELLING.get(w, w))
    return out


def actions(text):
    """(verb, object) pairs the line asks for: "Tap the little house!" -> (tap, house)."""
    ws = words(text)
    out = []
    for i, w in enumerate(ws):
        if w not in VERBS:
            continue
        for o in ws[i + 1:i + 5]:
            if o in VERBS:
                break
            if o not in NOT_OBJECTS:
                out.append((w, o))
                break
    return out


def heard_action(action, hypothesis):
    verb, obj = action
    for i, w in enumerate(hypothesis):
        if w == verb and obj in hypothesis[i + 1:i + 5]:
            return True
    return False


def word_errors(reference, hypothesis):
    """Substitutions, insertions and deletions turning the reference into the hypothesis."""
    row = list(range(len(hypothesis) + 1))
    for i, r in enumerate(reference, 1):
        prev, row = row, [i] + [0] * len(hypothesis)
        for j, h in enumerate(hypothesis, 1):
            row[j] = min(prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (r != h))
    return row[-1]


# ---------------------------------------------------------------------------------------------
# Voices

def rhvoice(profile, rate, pause_ms=0, quality='standard'):
    """An RHVoice voice. Each sentence is spoken on its own and pause_ms of silence put
    between them (RHVoice-test does not keep SSML breaks): small children need the gap."""
    def speak(text, wav):
        sentences = [t for t in re.split(r'(?<=[.!?])\s+', text.strip()) if t]
        with tempfile.TemporaryDirectory() as tmp:
            parts = []
            for i, sentence in enumerate(sentences):
                raw, part = os.path.join(tmp, 'r%d.wav' % i), os.path.join(tmp, 'p%d.wav' % i)
                subprocess.run(['RHVoice-test', '-q', quality, '-p', profile, '-r', str(rate), '-o', raw], input=sentence,
                               text=True, check=True, capture_output=True)
                sox(raw, part, 'silence', '1', '0.01', '-55d', 'reverse', 'silence', '1', '0.01', '-55d', 'reverse',
                    'pad', '0', '%.3f' % (pause_ms / 1000.0 if i + 1 < len(sentences) else 0))
                parts.append(part)
            sox(*parts, wav)
    return speak


def festival_hts(rate):
    def speak(text, wav):
        with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False) as t:
            t.write(text)
        try:
            subprocess.run(['text2wave', '-eval', '(voice_cmu_us_slt_arctic_hts)', '-eval',
                            "(set! hts_engine_params (cons (list \"-r\" %s) hts_engine_params))" % rate, t.name, '-o', wav],
                           check=True, capture_output=True)
        finally:
            os.unlink(t.name)
    return speak


VOICES = {
    'bdl-80-p800': rhvoice('bdl', 80, 800),
    'bdl-85-p800': rhvoice('bdl', 85, 800),
    'bdl-90-p800': rhvoice('bdl', 90, 800),
    'bdl-80': rhvoice('bdl', 80),
    'clb-80-p800': rhvoice('clb', 80, 800),
    'slt-85-p800': rhvoice('slt', 85, 800),
    'alan-85-p800': rhvoice('alan', 85, 800),
    'slt-hts-0.85': festival_hts(0.85),
}
CHOSEN = 'bdl-80-p800'


# ---------------------------------------------------------------------------------------------
# Making a clip

def sox(*args):
    subprocess.run(['sox', '-R', '-V1'] + [str(a) for a in args], check=True)


def ebur128(path):
    """(integrated loudness LUFS, true peak dBTP) as ffmpeg's ebur128 filter measures them."""
    err = subprocess.run(['ffmpeg', '-hide_banner', '-nostats', '-i', path, '-af', 'ebur128=peak=true',
                          '-f', 'null', '-'], capture_output=True, text=True).stderr
    summary = err[err.rfind('Summary:'):]
    loud = re.search(r'I:\s+(-?[\d.]+|-inf)\s+LUFS', summary)
    peak = re.search(r'True peak:\s+Peak:\s+(-?[\d.]+|-inf)\s+dBFS', summary)
    value = lambda m: float('-inf') if not m or m.group(1) == '-inf' else float(m.group(1))
    return value(loud), value(peak)


def make(speak, text, target):
    """Speaks the text into target (.ogg or .wav) at the game's loudness."""
    with tempfile.TemporaryDirectory() as tmp:
        raw, shaped, limited = (os.path.join(tmp, n) for n in ('raw.wav', 'shaped.wav', 'limited.wav'))
        speak(text, raw)
        # Low rumble out, silence trimmed to a known lead-in and tail, a little headroom.
        sox(raw, *OUT, '-b', '16', shaped, 'highpass', '70',
            'silence', '1', '0.02', '-50d', 'reverse', 'silence', '1', '0.02', '-50d', 'reverse',
            'pad', LEAD_IN, TAIL, 'norm', '-6')
        loud, _ = ebur128(shaped)
        sox(shaped, limited, 'gain', '%.2f' % (LOUDNESS - loud))
        if ebur128(limited)[1] > TRUE_PEAK - 0.5:
            # Only a clip whose peaks would pass the bar goes through a gentle limiter:
            # the recogniser (and the ear) hear a limited voice a little less well.
            sox(shaped, limited, 'gain', '%.2f' % (LOUDNESS - loud),
                'compand', '0.001,0.1', '-90,-90,-6,-6,0,-4.5', '0', '-90', '0.001')
        gain = 0.0
        for _ in range(3):
            args = ['-C', '8'] if target.endswith('.ogg') else ['-b', '16']
            sox(limited, *args, target, 'gain', '%.2f' % gain)
            loud, peak = ebur128(target)
            step = LOUDNESS - loud
            if peak + step > TRUE_PEAK - 0.2:
                step = min(step, TRUE_PEAK - 0.2 - peak)
            if abs(step) < 0.15:
                break
            gain += step


# ---------------------------------------------------------------------------------------------
# Measuring

def hold_db():
    """How far the game holds the music down while Tobrik speaks (VOICE_HOLD_DB tries another depth)."""
    if os.environ.get('VOICE_HOLD_DB'):
        return float(os.environ['VOICE_HOLD_DB'])
    with open(AUDIO_SYSTEM, encoding='utf-8') as f:
        m = re.search(r'kMusicHeldDb\s*=\s*([\d.]+)f?', f.read())
    if not m:
        sys.exit('The music hold is not found in ' + AUDIO_SYSTEM)
    return float(m.group(1))


def recognise(wav16):
    """What a fresh decoder hears in a 16 kHz mono clip."""
    out = subprocess.run(['pocketsphinx_continuous', '-infile', wav16, '-hmm', MODEL + '/en-us',
                          '-lm', MODEL + '/en-us.lm.bin', '-dict', MODEL + '/cmudict-en-us.dict',
                          '-logfn', '/dev/null'], capture_output=True, text=True, check=True).stdout
    return words(' '.join(out.split()))


def seconds(path):
    return float(subprocess.run(['soxi', '-D', path], capture_output=True, text=True, check=True).stdout)


def speaking_seconds(path):
    """The clip from its first sound to its last."""
    with tempfile.TemporaryDirectory() as tmp:
        trimmed = os.path.join(tmp, 't.wav')
        sox(path, trimmed, 'silence', '1', '0.01', '-45d', 'reverse', 'silence', '1', '0.01', '-45d', 'reverse')
        return seconds(trimmed)


def measure(job):
    """One clip: what is heard alone and over the held music, loudness, true peak, speaking time."""
    index, name, text, clip, held = job
    with tempfile.TemporaryDirectory() as tmp:
        clean, music, mixed = (os.path.join(tmp, n) for n in ('clean.wav', 'music.wav', 'mixed.wav'))
        sox(clip, '-r', '16000', '-c', '1', '-b', '16', clean)
        length = seconds(clean)
        # Each clip meets the loop at a different moment, as in play.
        offset = (index * 3.7) % max(seconds(MUSIC) - length - 1, 1)
        sox(MUSIC, '-r', '16000', '-c', '1', '-b', '32', music, 'trim', '%.3f' % offset, '%.3f' % length,
            'gain', '%.2f' % -held)
        sox('-m', '-v', '1', clean, '-v', '1', music, '-b', '16', mixed)
        heard, heard_mixed = recognise(clean), recognise(mixed)
        loud, peak = ebur128(clip)
        return {'name': name, 'text': text, 'heard': heard, 'heardMixed': heard_mixed, 'lufs': loud,
                'peak': peak, 'speaking': speaking_seconds(clip), 'seconds': seconds(clip)}


def check(folder, suffix, table=True):
    """Measures every line's clip in folder; prints the table; True when every goal is met."""
    held = hold_db()
    jobs = []
    for i, (name, text) in enumerate(lines()):
        clip = os.path.join(folder, name + suffix)
        if not os.path.exists(clip):
            sys.exit('No clip for ' + name + ': ' + clip)
        jobs.append((i, name, text, clip, held))
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        rows = list(pool.map(measure, jobs))

    total = errors = errors_mixed = asked = missed = missed_mixed = 0
    spoken = 0.0
    if table:
        print('| clip | words | errors | mixed | actions heard | mixed | wpm | LUFS | dBTP | heard |')
        print('| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |')
    for r in rows:
        ref = words(r['text'])
        e, em = word_errors(ref, r['heard']), word_errors(ref, r['heardMixed'])
        acts = actions(r['text'])
        got = sum(heard_action(a, r['heard']) for a in acts)
        got_mixed = sum(heard_action(a, r['heardMixed']) for a in acts)
        total += len(ref)
        errors += e
        errors_mixed += em
        asked += len(acts)
        missed += len(acts) - got
        missed_mixed += len(acts) - got_mixed
        spoken += r['speaking']
        if table:
            print('| %s | %d | %d | %d | %d/%d | %d/%d | %.0f | %.1f | %.1f | %s |' % (
                r['name'], len(ref), e, em, got, len(acts), got_mixed, len(acts),
                60 * len(ref) / r['speaking'], r['lufs'], r['peak'], ' '.join(r['heard'])))
    wer, wer_mixed = 100.0 * errors / total, 100.0 * errors_mixed / total
    wpm = 60 * total / spoken
    louds, peaks = [r['lufs'] for r in rows], [r['peak'] for r in rows]
    ok = {
        'word errors': wer <= GOAL_ERRORS,
        'action words': missed <= GOAL_MISSED,
        'words a minute': GOAL_WPM[0] <= wpm <= GOAL_WPM[1],
        'loudness': all(abs(v - LOUDNESS) <= LOUDNESS_WITHIN for v in louds),
        'true peak': all(v <= TRUE_PEAK for v in peaks),
        'mix': wer_mixed - wer <= GOAL_MIX,
    }
    print()
    print('| measure (%d lines, %d words) | clean | music held %g dB down | goal |' % (len(rows), total, held))
    print('| --- | --- | --- | --- |')
    print('| word errors | %.1f %% | %.1f %% | <= %g %%, mix within %g points |' % (wer, wer_mixed, GOAL_ERRORS, GOAL_MIX))
    print('| action words heard | %d of %d | %d of %d | all but %d |' % (
        asked - missed, asked, asked - missed_mixed, asked, GOAL_MISSED))
    print('| words a minute (first sound to last) | %.0f | | %d-%d |' % (wpm, GOAL_WPM[0], GOAL_WPM[1]))
    print('| loudness | %.1f to %.1f LUFS | | %g LUFS +-%g LU |' % (min(louds), max(louds), LOUDNESS, LOUDNESS_WITHIN))
    print('| true peak, highest | %.1f dBTP | | <= %g dBTP |' % (max(peaks), TRUE_PEAK))
    failed = [k for k, v in ok.items() if not v]
    print()
    print('Goals met.' if not failed else 'Goals missed: ' + ', '.join(failed))
    return not failed


def make_all(speak, folder, suffix):
    todo = lines()
    os.makedirs(folder, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(lambda line: make(speak, line[1], os.path.join(folder, line[0] + suffix)), todo))
    return todo


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else 'make'
    for tool in ('sox', 'ffmpeg', 'pocketsphinx_continuous'):
        if command != 'make' and not shutil.which(tool):
            ensure_packages()
    if command == 'make':
        ensure_packages()
        todo = make_all(VOICES[CHOSEN], VOICE, '.ogg')
        wanted = {name + '.ogg' for name, _ in todo}
        for stale in sorted(set(os.listdir(VOICE)) - wanted):
            os.remove(os.path.join(VOICE, stale))
        print('%d clips in %s (voice %s)' % (len(todo), VOICE, CHOSEN))
    elif command == 'check':
        sys.exit(0 if check(VOICE, '.ogg') else 1)
    elif command == 'compare':
        ensure_packages()
        chosen = sys.argv[2:] or list(VOICES)
        for voice in chosen:
            folder = os.path.join(COMPARE, voice)
            make_all(VOICES[voice], folder, '.wav')
            print('## ' + voice)
            check(folder, '.wav', table=False)
            print()
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
