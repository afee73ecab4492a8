#!/usr/bin/env python3
"""Tobrik's voice: one clip for every line he says, made from the dialogue files.

    python3 tools/voice/make_voice.py            # assets/Voice/*.ogg from assets/Dialogue
    python3 tools/voice/make_voice.py --compare  # every voice on every line, measured, into out/voice/

Lines come from assets/Dialogue/<Name>.dialogue.json (each "say" and "choice"
node: clip "<Name>-<node id>") and assets/Dialogue/<Name>.lines.json (a map of
clip name to sentence, for the messages of the save screens). Clips are Ogg
Vorbis, mono, 22.05 kHz, peak at -3 dBFS; clips of lines that are gone are removed.

Voices tried (Debian packages): festival with the HTS voice cmu_us_slt_arctic_hts,
festival's kal diphone voice, and espeak-ng. Measured with sox, the HTS voice
shaped a little lower and slower is the warmest (lowest rough frequency, fullest
RMS) and the only one that sounds like a person, so it is the one we ship.
"""

import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
DIALOGUE = os.path.join(ROOT, 'assets', 'Dialogue')
VOICE = os.path.join(ROOT, 'assets', 'Voice')
COMPARE = os.path.join(ROOT, 'out', 'voice')
PACKAGES = ['festival', 'festvox-us-slt-hts', 'festvox-kallpc16k', 'espeak-ng', 'sox', 'libsox-fmt-all']

# A friendly builder: a touch lower and slower than the voice's own, a little
# body in the bass, softer highs, evened out and with a small room around it.
SHAPE = ['pitch', '-120', 'tempo', '-s', '0.94', 'bass', '+3', 'treble', '-2',
         'compand', '0.02,0.25', '-40,-40,-20,-12,0,-6', '-6', '-60', '0.05',
         'reverb', '12', '40', '60',
         'silence', '1', '0.02', '-50d', 'reverse', 'silence', '1', '0.05', '-50d', 'reverse',
         'pad', '0.05', '0.15', 'norm', '-3']
OUT = ['-r', '22050', '-c', '1']


def ensure_packages():
    missing = [p for p in PACKAGES
               if subprocess.run(['dpkg-query', '-W', '-f=${Status}', p], capture_output=True,
                                 text=True).stdout.find('install ok installed') < 0]
    if not missing:
        return
    print('Installing: ' + ' '.join(missing))
    sudo = [] if os.geteuid() == 0 else ['sudo']
    subprocess.run(sudo + ['apt-get', 'update', '-qq'], check=True)
    subprocess.run(sudo + ['apt-get', 'install', '-y', '-qq'] + missing, check=True,
                   env=dict(os.environ, DEBIAN_FRONTEND='noninteractive'))


def lines():
    """(clip name, sentence) for every line, in file order."""
    out = []
    for name in sorted(os.listdir(DIALOGUE)):
        path = os.path.join(DIALOGUE, name)
        with open(path, encoding='utf-8') as f:
            doc = json.load(f)
        if name.endswith('.dialogue.json'):
            stem = name[:-len('.dialogue.json')]
            out += [(stem + '-' + n['id'], n['text']) for n in doc['nodes']
                    if n.get('type') in ('say', 'choice') and n.get('text')]
        elif name.endswith('.lines.json'):
            out += list(doc.items())
    return out


def festival(voice):
    def speak(text, wav):
        with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False) as t:
            t.write(text)
        try:
            subprocess.run(['text2wave', '-eval', '(voice_%s)' % voice, t.name, '-o', wav], check=True,
                           capture_output=True)
        finally:
            os.unlink(t.name)
    return speak


def espeak(text, wav):
    subprocess.run(['espeak-ng', '-v', 'en-us+m3', '-s', '150', '-p', '55', '-w', wav, text], check=True)


VOICES = {'slt_hts': festival('cmu_us_slt_arctic_hts'), 'kal': festival('kal_diphone'), 'espeak': espeak}
CHOSEN = 'slt_hts'


def make(speak, text, target):
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, 'raw.wav')
        speak(text, raw)
        args = ['sox', '-V1', raw] + OUT
        if target.endswith('.ogg'):
            args += ['-C', '3']
        subprocess.run(args + [target] + SHAPE, check=True)


def measure(path):
    """Seconds, peak dBFS, RMS dBFS and sox's rough frequency (lower sounds warmer)."""
    stat = subprocess.run(['sox', path, '-n', 'stat'], capture_output=True, text=True).stderr
    values = {}
    for row in stat.splitlines():
        key, _, value = row.partition(':')
        values[key.strip()] = value.strip()
    import math
    peak = float(values['Maximum amplitude'])
    rms = float(values['RMS     amplitude'])
    return (float(values['Length (seconds)']), 20 * math.log10(max(peak, 1e-9)), 20 * math.log10(max(rms, 1e-9)),
            int(values['Rough   frequency']))


def main():
    ensure_packages()
    todo = lines()
    if '--compare' in sys.argv:
        os.makedirs(COMPARE, exist_ok=True)
        for voice, speak in VOICES.items():
            rows = []
            for name, text in todo:
                target = os.path.join(COMPARE, '%s-%s.wav' % (voice, name))
                make(speak, text, target)
                rows.append(measure(target))
            n = len(rows)
            print('%-8s mean rough frequency %4d Hz, mean RMS %5.1f dBFS, %5.1f s in all' % (
                voice, sum(r[3] for r in rows) / n, sum(r[2] for r in rows) / n, sum(r[0] for r in rows)))
        return
    os.makedirs(VOICE, exist_ok=True)
    wanted = {name + '.ogg' for name, _ in todo}
    for stale in sorted(set(os.listdir(VOICE)) - wanted):
        os.remove(os.path.join(VOICE, stale))
    print('%-28s %6s %8s %8s' % ('clip', 'sec', 'peak dB', 'RMS dB'))
    for name, text in todo:
        target = os.path.join(VOICE, name + '.ogg')
        make(VOICES[CHOSEN], text, target)
        seconds, peak, rms, _ = measure(target)
        print('%-28s %6.2f %8.1f %8.1f' % (name, seconds, peak, rms))


if __name__ == '__main__':
    main()
