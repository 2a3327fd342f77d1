// Writes the phone length table of the redaction rules.
//
//   cd tools/phone-lengths && npm install && node generate.mjs
//
// Output (committed, so that builds need neither node nor npm): contracts/redact/phone-lengths.json.
//
// Each region's lengths are the possible national number lengths of libphonenumber's full metadata
// (the general description's list; lengths possible only for local dialling are left out, so US is
// 10, not 7 and 10). The national prefixes follow one fixed rule instead of the metadata, which has
// none for about a hundred regions: "1" in the North American numbering plan, "8" in BY, KZ, RU and
// TM, "06" in HU, "0" everywhere else. A prefix only widens what counts as a phone number.
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const repo = join(here, '..', '..');
const require = createRequire(import.meta.url);
const lib = require('google-libphonenumber');
const version = require('google-libphonenumber/package.json').version;

const NANP = new Set(['AG', 'AI', 'AS', 'BB', 'BM', 'BS', 'CA', 'DM', 'DO', 'GD', 'GU', 'JM', 'KN', 'KY', 'LC', 'MH',
  'MP', 'MS', 'PR', 'SX', 'TC', 'TT', 'US', 'VC', 'VG', 'VI']);
const TRUNK_EIGHT = new Set(['BY', 'KZ', 'RU', 'TM']);

function nationalPrefix(region) {
  if (NANP.has(region)) return '1';
  if (TRUNK_EIGHT.has(region)) return '8';
  if (region === 'HU') return '06';
  return '0';
}

const util = lib.PhoneNumberUtil.getInstance();
const regions = [...util.getSupportedRegions()].sort();
const table = {};
for (const region of regions) {
  const lengths = [...new Set(util.getMetadataForRegion(region).getGeneralDesc().possibleLengthArray())].sort((a, b) => a - b);
  if (lengths.length === 0) throw new Error(`${region} has no possible lengths`);
  table[region] = { lengths, national_prefix: nationalPrefix(region) };
}

const out = {
  _comment: `Written by tools/phone-lengths/generate.mjs from google-libphonenumber ${version} (full metadata): ` +
    'each region\'s possible national number lengths, local-only lengths left out; national prefixes by a fixed ' +
    'rule ("1" in the North American numbering plan, "8" in BY, KZ, RU and TM, "06" in HU, "0" elsewhere).',
  metadata_version: `google-libphonenumber ${version}`,
  regions: table,
};
// One region a line keeps the file readable and its diffs small.
const lines = regions.map((r, i) => `    ${JSON.stringify(r)}: ${JSON.stringify(table[r]).replace(/,/g, ', ').replace(/:/g, ': ')}${i + 1 < regions.length ? ',' : ''}`);
const text = `{\n  "_comment": ${JSON.stringify(out._comment)},\n  "metadata_version": ${JSON.stringify(out.metadata_version)},\n  "regions": {\n${lines.join('\n')}\n  }\n}\n`;
JSON.parse(text);
writeFileSync(join(repo, 'contracts', 'redact', 'phone-lengths.json'), text);
console.log(`${regions.length} regions written`);
