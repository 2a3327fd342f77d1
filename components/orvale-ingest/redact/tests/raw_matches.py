#!/usr/bin/env python3
"""Writes raw_matches.json: the raw matches of each redaction rule's pattern, as Python's `re`
reads the pattern text, over a generated corpus. The C++ test compares its own matches with them,
so the PCRE2 forms (explicit ASCII classes for the caseless groups, possessive final repetitions,
a lookbehind for a leading "(^|[^...])") are checked by an independent engine. For those patterns
a match is recorded from the end of group 1.

    python3 raw_matches.py    # from this folder; deterministic
"""
import json
import random
import re

# (?i-u: written as (?i: with re.ASCII: case-insensitive for ASCII letters only.
WS = '\t\n\v\f\r \x85\xa0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000'
PATTERNS = [
    r'(?i:https?://|www\.)[^' + WS + r'<>"]+',
    r'(^|[^A-Za-z0-9._%+-])([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})',
    r'(^|[^A-Za-z0-9_])(?i:([a-z0-9]+(?: dot [a-z0-9]+){0,4} at [a-z0-9-]+(?: dot [a-z0-9-]+){0,4} dot (?:com|net|org|edu|gov|io|co|uk|us|ca|au|de|fr|info|me)))',
    r'(?:sk|pk|rk)-[A-Za-z0-9_-]{20,}|sk_(?:live|test)_[A-Za-z0-9]{16,}|gh[pousr]_[A-Za-z0-9]{30,}|github_pat_[A-Za-z0-9_]{30,}|xox[abpr]-[A-Za-z0-9-]{10,}|AKIA[A-Z0-9]{16}|AIza[A-Za-z0-9_-]{35}',
    r'[0-9]{4}([-/.])[0-9]{2}([-/.])[0-9]{2}(?:[T ][0-9]{2}:[0-9]{2}(?::[0-9]{2})?)?',
    r'[0-9]{1,2}([./-])[0-9]{1,2}([./-])(?:[0-9]{4}|[0-9]{2})(?: [0-9]{1,2}:[0-9]{2}(?::[0-9]{2})?)?',
    r'[A-Z]{2}[0-9]{2}(?: ?[A-Z0-9]){11,}',
    r'(^|[^A-Za-z0-9_])(?i:(account|acct|a/c|routing|sort code|bsb|iban)(?: (?:number|no\.?|num|#))?(?: ?(?::|#|is|was|=))? ?([0-9][0-9 -]{4,30}[0-9]))',
    r'[0-9]{3}([- ])[0-9]{2}([- ])[0-9]{4}',
    r'[0-9]{2}-[0-9]{7}',
    r'[A-Z]{2} ?[0-9]{2} ?[0-9]{2} ?[0-9]{2} ?[A-D]',
    r'(^|[^A-Za-z0-9_])(?i:(mrn|medical record|patient id|patient number|member id|member number|subscriber id|policy|insurance id|insurance number|health card|group number|rx number|prescription number)(?: (?:number|no\.?|num|#))?(?: ?(?::|#|is|was|=))? ?([a-z0-9]+(?:[ -][0-9]+)*))',
    r"(^|[^A-Za-z0-9_])(?i:(passport|driver'?s? licen[cs]e|driving licen[cs]e|licen[cs]e|social security|ssn|national insurance|ni number|nino|tax id|tin|nhs|medicare|national id|id card|id)(?: (?:number|no\.?|num|#))?(?: ?(?::|#|is|was|=))? ?([a-z0-9]+(?:[ -][0-9]+)*))",
    r'(^|[^A-Za-z0-9_])(?i:(wi-?fi password|password|passcode|pass code|passwd|pwd|pin code|pin|verification code|security code|access code|one-time code|otp|2fa code|login code|door code|alarm code|gate code))(?: ?(?::|=|is|was|-) ?| )([^ \t\r\n]+)',
    r'[0-9](?:[ -]?[0-9]){12,}',
    r'\+?(?:\([0-9]{1,4}\)|[0-9])[0-9]*(?:(?:[ .-]|[ .-]?\([0-9]{1,4}\)[ .-]?)[0-9]+)*',
    # The directions longest first (the order the rule uses).
    r"[0-9]{1,6}[A-Za-z]?(?: (?:[A-Z][A-Za-z'.-]*|[0-9]{1,4}[a-z]{2})){1,4} (?:Street|St|Avenue|Ave|Road|Rd|Boulevard|Blvd|Lane|Ln|Drive|Dr|Court|Ct|Place|Pl|Terrace|Way|Close|Crescent|Parkway|Pkwy|Highway|Hwy|Square|Sq|Circle|Cir|STREET|ST|AVENUE|AVE|ROAD|RD|BOULEVARD|BLVD|LANE|LN|DRIVE|DR|COURT|CT|PLACE|PL|TERRACE|WAY|CLOSE|CRESCENT|PARKWAY|PKWY|HIGHWAY|HWY|SQUARE|SQ|CIRCLE|CIR)\.?(?: (?:NE|NW|SE|SW|N|S|E|W)\.?)?(?:,? (?:Apt|Apartment|Suite|Ste|Unit|Flat|#) ?[0-9A-Za-z-]+)?",
    r'(^|[^A-Za-z0-9_])(?i:(p\.? ?o\.? box [0-9]+))',
    r'[A-Z]{1,2}[0-9][A-Z0-9]? [0-9][A-Z]{2}',
    r'(?:AL|AK|AZ|AR|CA|CO|CT|DE|FL|GA|HI|ID|IL|IN|IA|KS|KY|LA|ME|MD|MA|MI|MN|MS|MO|MT|NE|NV|NH|NJ|NM|NY|NC|ND|OH|OK|OR|PA|RI|SC|SD|TN|TX|UT|VT|VA|WA|WV|WI|WY|DC),? [0-9]{5}(?:-[0-9]{4})?',
]

TOKENS = (
    list('0123456789') * 6 + list(' ') * 8 + list('.-/()+:#=@_%,\'"!?*<>') +
    ['a', 'b', 'k', 'x', 'A', 'B', 'K', 'N', 'S', 'E', 'W', 'T', 'Z', 'D', 'GB', 'DE', 'AB', 'SW1A',
     'dot', 'DOT', ' at ', ' AT ', 'com', 'org', 'co', 'uk', 'me', 'info', 'mail',
     'http://', 'HTTPS://', 'www.', 'WWW.', 'sk-', 'sk_live_', 'ghp_', 'github_pat_', 'xoxb-', 'AKIA', 'AIza',
     'account', 'Account number', 'sort code', 'a/c', 'iban', 'is', 'was', 'no.', 'num', 'number',
     'mrn', 'policy', 'Member ID', 'rx number', 'passport', "driver's license", 'licence', 'ID', 'id', 'tin', 'nhs',
     'password', 'PIN', 'pin code', 'Wi-Fi password', 'otp', 'door code',
     'Main', 'Baker', 'Street', 'St', 'Ave', 'Rd', 'NW', 'SE', 'Apt', 'Suite', 'PO Box', 'p.o. box', 'P.O.Box',
     'NY', 'CA', 'DC', 'IL', 'Kelvin', '\u212a', '\u00e9', '\u0436', '\u00a0', '\u2003', '\u3000', '\n', '\t',
     '\u0661', '\u00b2', 'ß'])


# Shapes near the number and code rules: d a digit, L a capital, l a small letter, s a separator,
# w a spelled-out word; other characters stand for themselves.
SHAPES = ['dddd-dd-dd', 'dddd/dd/dd', 'dddd.dd.ddTdd:dd', 'dddd-dd-dd dd:dd:dd', 'dsdsdddd', 'ddsddsdd',
          'dd.dd.dd dd dd', 'd/d/dddd dd:dd', 'dd-ddddddd', 'ddd-dd-dddd', 'ddd dd dddd', 'dddsddsdddd',
          'LL dd dd dd L', 'LLddddddL', 'LLdd LLLL dddd dddd dddd dd', 'LLddLLLLdddddddddddddd',
          'l dot l at l dot com', 'lw dot lw at lw dot org', 'w at w dot co dot uk', 'w AT w DOT ME',
          'dddd dddd dddd dddd', 'dddd-dddd-dddd-dddd', 'dd dd dd dd dd dd dd dd', '(ddd) ddd-dddd',
          '+dd dd dddddddd', 'ddd Lw Street', 'ddL Lw Lw Ave. NW', 'd Lw St, Apt dL', 'LLd dLL', 'Ld dLL',
          'LL ddddd', 'LL, ddddd-dddd', 'po box ddd', 'PO Box dd', 'lw.lw+w@lw.lw.com', 'Lw@w-w.CO.UK',
          'account number is dd dd dd dd', 'Sort code: dd-dd-dd', 'ACCT # ddddddd', 'IBAN=dddd-ddd',
          'w%w@w.w.w', 'lw@lw.l', 'lw_d@dd.dd.lw', 'https://lw.com/?w=lw@lw.com']


def shape(rng):
    out = []
    for c in rng.choice(SHAPES):
        if c == 'd':
            out.append(rng.choice('0123456789'))
        elif c == 'L':
            out.append(rng.choice('ABCDEFGHNSWXZ'))
        elif c == 'l':
            out.append(rng.choice('abcxyz'))
        elif c == 's':
            out.append(rng.choice(' -./'))
        elif c == 'w':
            out.append(''.join(rng.choice('abcdefgh') for _ in range(rng.randint(0, 5))))
        else:
            out.append(c)
    text = ''.join(out)
    # Now and then one character changed, dropped or doubled.
    if text and rng.random() < 0.3:
        i = rng.randrange(len(text))
        text = text[:i] + rng.choice(['', text[i] * 2, rng.choice(TOKENS)]) + text[i + 1:]
    return text


def byte_offsets(text):
    offsets = [0]
    for ch in text:
        offsets.append(offsets[-1] + len(ch.encode('utf-8')))
    return offsets


def main():
    rng = random.Random(20240315)
    compiled = [re.compile(p, re.ASCII) for p in PATTERNS]
    corpus = []
    for _ in range(1500):
        n = rng.randint(3, 30)
        text = ''.join(shape(rng) if rng.random() < 0.15 else rng.choice(TOKENS) for _ in range(n))
        # Runs of digits and groups give the number rules something to chew on.
        if rng.random() < 0.5:
            text += ' ' + ' '.join(''.join(rng.choice('0123456789') for _ in range(rng.randint(1, 6)))
                                   for _ in range(rng.randint(1, 6)))
        corpus.append(text)
    out = []
    for text in corpus:
        offsets = byte_offsets(text)
        matches = []
        for source, pattern in zip(PATTERNS, compiled):
            # The rule finds the character before a cue by a lookbehind: its match starts after it.
            lookbehind = source.startswith('(^|')
            matches.append([[offsets[m.end(1) if lookbehind else m.start()], offsets[m.end()]]
                            for m in pattern.finditer(text)])
        out.append({'text': text, 'matches': matches})
    with open('raw_matches.json', 'w', encoding='utf-8') as f:
        json.dump({'_comment': 'Written by raw_matches.py; do not edit.', 'cases': out}, f, ensure_ascii=False,
                  separators=(',', ':'))
        f.write('\n')
    counts = [sum(1 for c in out if c['matches'][i]) for i in range(len(PATTERNS))]
    print('texts with a match, per rule:', counts)


if __name__ == '__main__':
    main()
