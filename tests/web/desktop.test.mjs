// The page's tests in a desktop window of 540x960 played with the mouse.
import { profiles } from './harness.mjs';
import { pageSuite } from './suite.mjs';

pageSuite(profiles.desktop);
