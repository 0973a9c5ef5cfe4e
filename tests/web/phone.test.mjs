// The page's tests on a phone of 390x844 CSS pixels at 3 device pixels each, played by touch.
import { profiles } from './harness.mjs';
import { pageSuite } from './suite.mjs';

pageSuite(profiles.phone);
